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
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/big_decimal.h"
#include "core/factor_64.h"
#include "core/in_child.h"
#include "core/machine_prime.h"
#include "core/number_libraries.h"
#include "core/processors.h"
#include "core/program_end.h"

namespace {

// From this many digits on FLINT factorises (measured side by side with
// PARI on semiprimes of two equal factors: PARI ahead up to 55 digits,
// FLINT on two cores from 57).
constexpr size_t kFlintFromDigits = 56;
// PARI's stack: what it starts with and what it may grow to.
constexpr size_t kPariStack = size_t(8) << 20;
constexpr size_t kPariStackMax = size_t(128) << 20;
// The child's status when a library cannot be loaded.
constexpr int kNoLibrary = 3;

// A function of a library the child loaded, with the type its header gives.
template <typename Function>
Function* loaded(void* library, const char* name) {
  void* symbol = library != nullptr ? ::dlsym(library, name) : nullptr;
  if (symbol == nullptr) ::_exit(kNoLibrary);
  return reinterpret_cast<Function*>(symbol);
}

void* open_library(const char* name) {
  void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) ::_exit(kNoLibrary);
  return library;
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
    if (!pari.is_prime(prime)) ::_exit(1);
  }
  return found;
}

// What the child answered; a child that could not load a library ends the
// program with a sentence that says so, one that failed otherwise most
// likely ran out of memory.
std::string answer_of(const std::function<std::string()>& work) {
  ChildAnswer answer = run_in_child(work);
  if (answer.status == kNoLibrary) {
    end_program(kExitFiles, std::string("Les bibliotheques de factorisation ne peuvent pas etre "
                                        "chargees (") +
                                kFlintLibrary + ", " + kPariLibrary +
                                ") : installez les paquets de FLINT et de PARI, puis relancez "
                                "le programme ; la liste n'a pas change.");
  }
  if (!answer.text) throw std::bad_alloc();
  return *answer.text;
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
    return read_factors(answer_of([&] { return factor_in_child(text); }));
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
  return answer_of([&] { return std::string(Pari().is_prime(text) ? "1" : "0"); }) == "1";
}
