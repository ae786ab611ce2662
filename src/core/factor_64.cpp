#include "core/factor_64.h"

#include <algorithm>
#include <numeric>

#include "core/machine_prime.h"
#include "core/mulmod.h"

namespace {

// Divisors tried one by one before rho: every number below this.
constexpr uint64_t kTrialBound = 256;

// A nontrivial factor of n, an odd composite with no factor below
// kTrialBound, by Brent's cycle search on x -> x^2 + c, with the products of
// the differences gathered 128 at a time between gcds.
uint64_t rho_factor(uint64_t n) {
  for (uint64_t c = 1;; ++c) {
    uint64_t x = 2, y = 2, saved = 2, product = 1, d = 1;
    auto step = [&](uint64_t v) {
      const uint64_t square = mulmod(v, v, n);
      return square >= n - c ? square - (n - c) : square + c;  // no overflow
    };
    for (uint64_t length = 1; d == 1; length *= 2) {
      x = y;
      for (uint64_t i = 0; i < length; ++i) y = step(y);
      for (uint64_t done = 0; done < length && d == 1; done += 128) {
        saved = y;
        for (uint64_t i = 0; i < 128 && i < length - done; ++i) {
          y = step(y);
          product = mulmod(product, x > y ? x - y : y - x, n);
        }
        d = std::gcd(product, n);
      }
    }
    if (d == n) {
      // The batch went past the factor: walk it again one step at a time.
      do {
        saved = step(saved);
        d = std::gcd(x > saved ? x - saved : saved - x, n);
      } while (d == 1);
    }
    if (d != n) return d;
  }
}

// Appends the prime factors of n (no factor below kTrialBound), with
// repetitions.
void split(uint64_t n, std::vector<uint64_t>& primes) {
  if (n == 1) return;
  if (is_prime_64(n)) {
    primes.push_back(n);
    return;
  }
  const uint64_t d = rho_factor(n);
  split(d, primes);
  split(n / d, primes);
}

}  // namespace

std::vector<MachinePrimePower> factor_64(uint64_t n) {
  std::vector<uint64_t> primes;
  for (uint64_t d = 2; d < kTrialBound && d * d <= n; ++d) {
    while (n % d == 0) {
      primes.push_back(d);
      n /= d;
    }
  }
  if (n >= kTrialBound * kTrialBound) {
    split(n, primes);
  } else if (n > 1) {
    primes.push_back(n);  // no factor up to its root
  }
  std::sort(primes.begin(), primes.end());
  std::vector<MachinePrimePower> result;
  for (uint64_t p : primes) {
    if (!result.empty() && result.back().prime == p) {
      ++result.back().exponent;
    } else {
      result.push_back({p, 1});
    }
  }
  return result;
}
