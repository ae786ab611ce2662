// The child loads PARI, and FLINT for the largest numbers, with dlopen
// (their names come from the build, number_libraries.h) and answers one
// "prime exponent" line per factor, or "1" / "0" for a primality test.
// Only the factorising library is loaded below kFlintFromDigits digits:
// loading FLINT costs more than PARI's whole factorisation of 30 digits.
#include "core/factor_library.h"

#include <dlfcn.h>
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_factor.h>
#include <pari/pari.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <type_traits>

#include "core/big_decimal.h"
#include "core/factor_64.h"
#include "core/in_child.h"
#include "core/machine_prime.h"
#include "core/number_libraries.h"
#include "core/processors.h"
#include "core/signals.h"

namespace {

// From this many digits on FLINT factorises (measured side by side with
// PARI on semiprimes of two equal factors: PARI ahead up to 55 digits,
// FLINT on two cores from 57).
constexpr size_t kFlintFromDigits = 56;
// PARI's stack: what it starts with and what it may grow to.
constexpr size_t kPariStack = size_t(8) << 20;
constexpr size_t kPariStackMax = size_t(128) << 20;
// The address space that PARI's initialisation takes, with a margin: its
// stack and its tables, about 10 MiB.
constexpr size_t kPariRoom = size_t(16) << 20;
// What the children use, as the sentences name it.
const std::string kBothLibraries = std::string(kFlintLibrary) + ", " + kPariLibrary;

// A function of a library the child loaded, with the type its header gives;
// one that is not there means another version of the library.
template <typename Function>
Function* loaded(void* library, const char* name) {
  void* symbol = ::dlsym(library, name);
  if (symbol == nullptr) throw ChildFailure{.fault = ChildFault::library_missing};
  return reinterpret_cast<Function*>(symbol);
}

// Whether the loader's message `error` tells of a want of memory: a library
// (or one it needs) that could not be mapped into the address space, or the
// loader's own allocations. glibc says it in these words, with the system's
// text for ENOMEM or without it.
bool memory_failure(const char* error) {
  return error != nullptr && (std::strstr(error, "failed to map segment") != nullptr ||
                              std::strstr(error, "cannot allocate") != nullptr ||
                              std::strstr(error, std::strerror(ENOMEM)) != nullptr);
}

// The library `name`, loaded in the child. A library that could not be
// mapped for want of memory is a want of memory, not a missing library.
void* open_library(const char* name) {
  void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library != nullptr) return library;
  throw ChildFailure{.fault = memory_failure(::dlerror()) ? ChildFault::no_memory
                                                          : ChildFault::library_missing};
}

// What PARI's error `error` (its number) tells: its stack or memory
// exhausted is a want of memory.
ChildFailure pari_failure(long error) {
  return {.fault = error == e_MEM || error == e_STACK ? ChildFault::no_memory
                                                      : ChildFault::library_failed};
}

// PARI's errors outside a guarded call (its initialisation alone) end the
// process at once, as PARI would; room_for_pari() keeps the one it would
// meet, a want of memory, from happening there.
void pari_failed(long error) { end_child(pari_failure(error).fault); }

// Whether the address space has room for PARI's initialisation (its stack
// and its tables), with a margin: its error there cannot come back to the
// caller, so a want of memory is told before it starts.
bool room_for_pari() {
  void* room = ::mmap(nullptr, kPariRoom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                      -1, 0);
  if (room == MAP_FAILED) return false;
  ::munmap(room, kPariRoom);
  return true;
}

// What PARI says goes nowhere: its warnings (a stack that grows) would
// reach the program's standard error.
void say_nothing(char) {}
void say_nothing(const char*) {}
void say_nothing() {}

// FLINT's factorisation: one line "prime exponent" per factor, unproven.
std::string factor_with_flint(const std::string& n) {
  void* library = open_library(kFlintLibrary);
  loaded<decltype(flint_set_num_threads)>(library, "flint_set_num_threads")(usable_processors());
  fmpz_t value;
  fmpz_init(value);
  loaded<decltype(fmpz_set_str)>(library, "fmpz_set_str")(value, n.c_str(), 10);
  fmpz_factor_t factors;
  loaded<decltype(fmpz_factor_init)>(library, "fmpz_factor_init")(factors);
  loaded<decltype(fmpz_factor)>(library, "fmpz_factor")(factors, value);
  auto to_text = loaded<decltype(fmpz_get_str)>(library, "fmpz_get_str");
  std::string answer;
  for (slong i = 0; i < factors->num; ++i) {
    answer += std::string(to_text(nullptr, 10, factors->p + i)) + " " +
              std::to_string(factors->exp[i]) + "\n";
  }
  return answer;
}

}  // namespace

// PARI: the factorisation below kFlintFromDigits digits, and the proof of
// primality (APR-CL beyond 64 bits) everywhere. Each call into PARI runs with
// PARI's own recovery point (iferr_env, where its pari_CATCH puts it) at a
// setjmp of guarded(): an error longjmps there with its number, over PARI's
// C frames alone, and comes out as a ChildFailure with PARI's stack as it
// was, PARI still usable.
class Pari {
 public:
  Pari()
      : library_(open_library(kPariLibrary)), recovery_(loaded<jmp_buf*>(library_, "iferr_env")),
        stack_top_(loaded<pari_sp>(library_, "avma")) {
    if (!room_for_pari()) throw ChildFailure{.fault = ChildFault::no_memory};
    *loaded<void (*)(long)>(library_, "cb_pari_err_recover") = pari_failed;
    loaded<decltype(pari_init_opts)>(library_, "pari_init_opts")(kPariStack, 0, INIT_DFTm);
    *loaded<PariOUT*>(library_, "pariOut") = &silent_;
    *loaded<PariOUT*>(library_, "pariErr") = &silent_;
    auto set_size = loaded<decltype(paristack_setsize)>(library_, "paristack_setsize");
    guarded([&] { set_size(kPariStack, kPariStackMax); });
    is_prime_ = loaded<decltype(isprime)>(library_, "isprime");
    factor_ = loaded<decltype(Z_factor)>(library_, "Z_factor");
    to_text_ = loaded<decltype(GENtostr)>(library_, "GENtostr");
    from_text_ = loaded<decltype(strtoi)>(library_, "strtoi");
  }

  bool is_prime(const std::string& n) {
    const pari_sp top = *stack_top_;
    const bool prime = guarded([&] { return is_prime_(from_text_(n.c_str())); }) == 1;
    *stack_top_ = top;
    return prime;
  }

  // One line "prime exponent" per factor, unproven.
  std::string factor(const std::string& n) {
    const pari_sp top = *stack_top_;
    const GEN factors = guarded([&] { return factor_(from_text_(n.c_str())); });
    const GEN primes = gel(factors, 1);
    const GEN exponents = gel(factors, 2);
    std::string answer;
    for (long i = 1; i < lg(primes); ++i) {
      answer += text(gel(primes, i)) + " " + text(gel(exponents, i)) + "\n";
    }
    *stack_top_ = top;
    return answer;
  }

 private:
  // What `call` returns, or a ChildFailure for PARI's error.
  template <typename Call>
  auto guarded(Call call) -> decltype(call()) {
    jmp_buf* const previous = *recovery_;
    const pari_sp top = *stack_top_;
    jmp_buf here;
    *recovery_ = &here;
    if (const int error = setjmp(here); error != 0) {
      *recovery_ = previous;
      *stack_top_ = top;
      throw pari_failure(error);
    }
    if constexpr (std::is_void_v<decltype(call())>) {
      call();
      *recovery_ = previous;
    } else {
      const auto result = call();
      *recovery_ = previous;
      return result;
    }
  }

  // The decimal text of `value`, which GENtostr allocates with malloc.
  std::string text(GEN value) {
    char* const allocated = guarded([&] { return to_text_(value); });
    std::string result(allocated);
    std::free(allocated);
    return result;
  }

  PariOUT silent_ = {say_nothing, say_nothing, say_nothing};
  void* library_;
  jmp_buf** recovery_;  // PARI's iferr_env
  pari_sp* stack_top_;  // PARI's avma
  decltype(&isprime) is_prime_;
  decltype(&Z_factor) factor_;
  decltype(&GENtostr) to_text_;
  decltype(&strtoi) from_text_;
};

namespace {

// Whether FLINT factorises the number of decimal text `n` (and a command
// then hands it to a child).
bool for_flint(const std::string& n) { return n.size() >= kFlintFromDigits; }

// A factorisation with `pari`: every factor proven prime, or a ChildFailure.
std::string proven_factors(Pari& pari, const std::string& n) {
  const std::string found = for_flint(n) ? factor_with_flint(n) : pari.factor(n);
  std::istringstream lines(found);
  std::string prime;
  while (lines >> prime && lines.ignore(64, '\n')) {
    if (!pari.is_prime(prime)) throw ChildFailure{.fault = ChildFault::library_failed};
  }
  return found;
}

std::vector<BigPrimePower> read_factors(const std::string& answer) {
  std::vector<BigPrimePower> result;
  std::istringstream lines(answer);
  std::string prime;
  long exponent;
  while (lines >> prime >> exponent) result.push_back({big_from_decimal(prime), exponent});
  std::sort(result.begin(), result.end(),
            [](const BigPrimePower& a, const BigPrimePower& b) { return a.prime < b.prime; });
  return result;
}

std::vector<BigPrimePower> factor_64_powers(uint64_t n) {
  std::vector<BigPrimePower> result;
  for (const MachinePrimePower& power : factor_64(n)) {
    NTL::ZZ prime;
    NTL::conv(prime, static_cast<unsigned long>(power.prime));
    result.push_back({prime, power.exponent});
  }
  return result;
}

}  // namespace

std::vector<BigPrimePower> factor_completely(const NTL::ZZ& n) {
  if (NTL::NumBits(n) <= 64) return factor_64_powers(NTL::to_ulong(n));
  const std::string text = big_to_decimal(n);
  return read_factors(run_in_child(
      [&] {
        Pari pari;
        return proven_factors(pari, text);
      },
      kBothLibraries.c_str()));
}

bool proven_prime(const NTL::ZZ& n) {
  if (NTL::NumBits(n) <= 64) return is_prime_64(NTL::to_ulong(n));
  const std::string text = big_to_decimal(n);
  return run_in_child([&] { return std::string(Pari().is_prime(text) ? "1" : "0"); },
                      kPariLibrary) == "1";
}

ReadyFactoring::ReadyFactoring() = default;
ReadyFactoring::~ReadyFactoring() = default;

void ReadyFactoring::get_ready() {
  if (child_) return;
  try {
    child_ = std::make_unique<StartedChild>(
        [] {
          auto pari = std::make_shared<Pari>();
          return [pari](const std::string& n) { return proven_factors(*pari, n); };
        },
        kBothLibraries.c_str());
  } catch (const ChildFailure&) {
    // factor_completely() starts a child of its own, and says why it cannot.
  }
}

std::vector<BigPrimePower> ReadyFactoring::factor_completely(const NTL::ZZ& n) {
  if (NTL::NumBits(n) <= 64) return factor_64_powers(NTL::to_ulong(n));
  if (!child_) return ::factor_completely(n);
  const std::unique_ptr<StartedChild> child = std::move(child_);
  return read_factors(child->answer(big_to_decimal(n)));
}

LocalFactoring::LocalFactoring() = default;
LocalFactoring::~LocalFactoring() = default;

template <typename Work>
auto LocalFactoring::with_pari(Work work) -> decltype(work(std::declval<Pari&>())) {
  signals::Waiting only_waits;
  try {
    if (!pari_) pari_ = std::make_unique<Pari>();
    return work(*pari_);
  } catch (ChildFailure& failure) {
    failure.libraries = kPariLibrary;
    throw;
  }
}

std::vector<BigPrimePower> LocalFactoring::factor_completely(const NTL::ZZ& n) {
  if (NTL::NumBits(n) <= 64) return factor_64_powers(NTL::to_ulong(n));
  const std::string text = big_to_decimal(n);
  if (for_flint(text)) return ::factor_completely(n);
  return read_factors(with_pari([&](Pari& pari) { return proven_factors(pari, text); }));
}

bool LocalFactoring::proven_prime(const NTL::ZZ& n) {
  if (NTL::NumBits(n) <= 64) return is_prime_64(NTL::to_ulong(n));
  const std::string text = big_to_decimal(n);
  if (for_flint(text)) return ::proven_prime(n);
  return with_pari([&](Pari& pari) { return pari.is_prime(text); });
}
