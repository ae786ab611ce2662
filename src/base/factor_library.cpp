// Up to 64 bits FLINT's word routines answer in microseconds, in the
// process. Beyond, the child factorises with PARI below kFlintFromDigits
// digits and with FLINT from there, and proves every factor with FLINT's
// fmpz_is_prime (APR-CL or a Pocklington-type certificate) before it
// answers: PARI's factors are only strong pseudoprimes until proven.
// Measured side by side on semiprimes with two factors of equal size (bench/
// run.sh): PARI is ahead up to about 55 digits, FLINT on two threads from 57.
#include "base/factor_library.h"

#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_factor.h>
#include <flint/ulong_extras.h>
#include <pari/pari.h>
#include <sched.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

#include "base/big_decimal.h"
#include "base/in_child.h"

namespace {

constexpr long kFlintFromDigits = 56;
// PARI's stack: what it starts with and what it may grow to.
constexpr size_t kPariStack = size_t(8) << 20;
constexpr size_t kPariStackMax = size_t(128) << 20;

// The cores this process may run on.
int allowed_cores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

class Fmpz {
 public:
  explicit Fmpz(const std::string& text) {
    fmpz_init(value_);
    fmpz_set_str(value_, text.c_str(), 10);
  }
  Fmpz() { fmpz_init(value_); }
  ~Fmpz() { fmpz_clear(value_); }
  Fmpz(const Fmpz&) = delete;
  Fmpz& operator=(const Fmpz&) = delete;
  fmpz* get() { return value_; }

  std::string text() const {
    char* digits = fmpz_get_str(nullptr, 10, value_);
    std::string result(digits);
    flint_free(digits);
    return result;
  }

 private:
  fmpz_t value_;
};

// One "prime exponent" line per factor; throws when a factor is not proven
// prime, which fails the child.
void add_proven(std::string& answer, const std::string& prime, unsigned long exponent) {
  Fmpz p(prime);
  if (fmpz_is_prime(p.get()) != 1) throw std::runtime_error("unproven factor");
  answer += prime + " " + std::to_string(exponent) + "\n";
}

std::string factor_with_flint(const std::string& n) {
  flint_set_num_threads(allowed_cores());
  Fmpz value(n);
  fmpz_factor_t factors;
  fmpz_factor_init(factors);
  fmpz_factor(factors, value.get());
  std::string answer;
  for (slong i = 0; i < factors->num; ++i) {
    char* digits = fmpz_get_str(nullptr, 10, factors->p + i);
    const std::string prime(digits);
    flint_free(digits);
    add_proven(answer, prime, factors->exp[i]);
  }
  fmpz_factor_clear(factors);
  return answer;
}

std::string factor_with_pari(const std::string& n) {
  pari_init_opts(kPariStack, 0, INIT_DFTm);
  paristack_setsize(kPariStack, kPariStackMax);
  GEN factors = Z_factor(strtoi(n.c_str()));
  GEN primes = gel(factors, 1);
  GEN exponents = gel(factors, 2);
  std::string answer;
  for (long i = 1; i < lg(primes); ++i) {
    char* digits = GENtostr(gel(primes, i));
    const std::string prime(digits);
    pari_free(digits);
    add_proven(answer, prime, itou(gel(exponents, i)));
  }
  return answer;
}

// The factors the child wrote.
std::vector<BigPrimePower> read_factors(const std::string& answer) {
  std::vector<BigPrimePower> result;
  std::istringstream lines(answer);
  std::string prime;
  long exponent;
  while (lines >> prime >> exponent) result.push_back({big_from_decimal(prime), exponent});
  return result;
}

// A child that could not answer most likely ran out of memory.
std::string answer_of(const std::function<std::string()>& work) {
  std::optional<std::string> answer = run_in_child(work);
  if (!answer) throw std::bad_alloc();
  return *answer;
}

// The factors in increasing order: neither library promises it.
std::vector<BigPrimePower> increasing(std::vector<BigPrimePower> factors) {
  std::sort(factors.begin(), factors.end(),
            [](const BigPrimePower& a, const BigPrimePower& b) { return a.prime < b.prime; });
  return factors;
}

std::vector<BigPrimePower> factors_of(const NTL::ZZ& n) {
  if (NTL::NumBits(n) <= 64) {
    n_factor_t factors;
    n_factor_init(&factors);
    n_factor(&factors, NTL::to_ulong(n), 1);
    std::vector<BigPrimePower> result;
    for (int i = 0; i < factors.num; ++i) {
      NTL::ZZ prime;
      NTL::conv(prime, factors.p[i]);
      result.push_back({prime, static_cast<long>(factors.exp[i])});
    }
    return result;
  }
  const std::string text = big_to_decimal(n);
  const bool flint = static_cast<long>(text.size()) >= kFlintFromDigits;
  return read_factors(
      answer_of([&] { return flint ? factor_with_flint(text) : factor_with_pari(text); }));
}

}  // namespace

std::vector<BigPrimePower> factor_completely(const NTL::ZZ& n) { return increasing(factors_of(n)); }

bool proven_prime(const NTL::ZZ& n) {
  if (NTL::NumBits(n) <= 64) return n_is_prime(NTL::to_ulong(n)) == 1;
  const std::string text = big_to_decimal(n);
  return answer_of([&] {
           Fmpz value(text);
           return std::string(fmpz_is_prime(value.get()) == 1 ? "1" : "0");
         }) == "1";
}
