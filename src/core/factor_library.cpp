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

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "core/big_decimal.h"
#include "core/factor_64.h"
#include "core/in_child.h"
#include "core/machine_prime.h"
#include "core/number_libraries.h"
#include "core/processors.h"

namespace {

// From this many digits on FLINT factorises (measured side by side with
// PARI on semiprimes of two equal factors: PARI ahead up to 55 digits,
// FLINT on two cores from 57).
constexpr size_t kFlintFromDigits = 56;
// PARI's stack: what it starts with and what it may grow to.
constexpr size_t kPariStack = size_t(8) << 20;
constexpr size_t kPariStackMax = size_t(128) << 20;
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

// PARI's errors end the child at once (PARI would print and exit): its
// stack or memory exhausted is a want of memory.
void pari_failed(long error) {
  end_child(error == e_MEM || error == e_STACK ? ChildFault::no_memory
                                               : ChildFault::library_failed);
}

// FLINT's factorisation, as the child uses it: one line "prime exponent"
// per factor, unproven.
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

// PARI, as the child uses it: the factorisation below kFlintFromDigits
// digits, and the proof of primality (APR-CL beyond 64 bits) everywhere.
class Pari {
 public:
  Pari() : library_(open_library(kPariLibrary)) {
    *loaded<void (*)(long)>(library_, "cb_pari_err_recover") = pari_failed;
    loaded<decltype(pari_init_opts)>(library_, "pari_init_opts")(kPariStack, 0, INIT_DFTm);
    loaded<decltype(paristack_setsize)>(library_, "paristack_setsize")(kPariStack, kPariStackMax);
  }

  bool is_prime(const std::string& n) {
    return loaded<decltype(isprime)>(library_, "isprime")(integer(n)) == 1;
  }

  // One line "prime exponent" per factor, unproven.
  std::string factor(const std::string& n) {
    GEN factors = loaded<decltype(Z_factor)>(library_, "Z_factor")(integer(n));
    GEN primes = gel(factors, 1);
    GEN exponents = gel(factors, 2);
    auto to_text = loaded<decltype(GENtostr)>(library_, "GENtostr");
    std::string answer;
    for (long i = 1; i < lg(primes); ++i) {
      answer += std::string(to_text(gel(primes, i))) + " " +
                std::string(to_text(gel(exponents, i))) + "\n";
    }
    return answer;
  }

 private:
  GEN integer(const std::string& n) {
    return loaded<decltype(strtoi)>(library_, "strtoi")(n.c_str());
  }

  void* library_;
};

// The child's work for a factorisation: every factor proven prime, or the
// child fails.
std::string factor_in_child(const std::string& n) {
  Pari pari;
  const std::string found = n.size() >= kFlintFromDigits ? factor_with_flint(n) : pari.factor(n);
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

}  // namespace

std::vector<BigPrimePower> factor_completely(const NTL::ZZ& n) {
  if (NTL::NumBits(n) > 64) {
    const std::string text = big_to_decimal(n);
    return read_factors(
        run_in_child([&] { return factor_in_child(text); }, kBothLibraries.c_str()));
  }
  std::vector<BigPrimePower> result;
  for (const MachinePrimePower& power : factor_64(NTL::to_ulong(n))) {
    NTL::ZZ prime;
    NTL::conv(prime, static_cast<unsigned long>(power.prime));
    result.push_back({prime, power.exponent});
  }
  return result;
}

bool proven_prime(const NTL::ZZ& n) {
  if (NTL::NumBits(n) <= 64) return is_prime_64(NTL::to_ulong(n));
  const std::string text = big_to_decimal(n);
  return run_in_child([&] { return std::string(Pari().is_prime(text) ? "1" : "0"); },
                      kPariLibrary) == "1";
}
