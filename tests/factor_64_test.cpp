// The factorisation of 64-bit numbers in the process against plain trial
// division: every number up to 20000, the hard cases (two 32-bit primes,
// prime squares and cubes, the largest values) and random numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/factor_64.h"
#include "primes_reference.h"

void PrintTo(const MachinePrimePower& power, std::ostream* out) {
  *out << power.prime << "^" << power.exponent;
}

namespace {

// By every divisor up to the root, in 64 bits; for numbers whose smallest
// factors are small, or which are prime.
std::vector<MachinePrimePower> by_trial(uint64_t n) {
  std::vector<MachinePrimePower> powers;
  for (uint64_t d = 2; d <= n / d; ++d) {
    int exponent = 0;
    while (n % d == 0) {
      n /= d;
      ++exponent;
    }
    if (exponent > 0) powers.push_back({d, exponent});
  }
  if (n > 1) powers.push_back({n, 1});
  return powers;
}

// `powers` with one more factor p.
std::vector<MachinePrimePower> times(std::vector<MachinePrimePower> powers, uint64_t p) {
  for (MachinePrimePower& power : powers) {
    if (power.prime == p) {
      ++power.exponent;
      return powers;
    }
  }
  powers.push_back({p, 1});
  std::sort(
      powers.begin(), powers.end(),
      [](const MachinePrimePower& x, const MachinePrimePower& y) { return x.prime < y.prime; });
  return powers;
}

uint64_t prime_at_or_above(uint64_t n) {
  while (!is_prime_reference(n)) ++n;
  return n;
}

TEST(Factor64, EveryNumberUpTo20000) {
  EXPECT_TRUE(factor_64(1).empty());
  for (uint64_t n = 2; n <= 20000; ++n) ASSERT_EQ(factor_64(n), by_trial(n)) << n;
}

TEST(Factor64, HardCases) {
  const uint64_t p = prime_at_or_above(4000000000);  // two 32-bit primes
  const uint64_t q = prime_at_or_above(4100000000);
  const uint64_t r = prime_at_or_above(2000000);
  const uint64_t largest = 18446744073709551557u;  // the largest 64-bit prime
  const struct {
    uint64_t n;
    std::vector<MachinePrimePower> factors;
  } cases[] = {
      {p * q, {{p, 1}, {q, 1}}},
      {p * p, {{p, 2}}},
      {r * r * r, {{r, 3}}},
      {largest, {{largest, 1}}},
      {UINT64_MAX, {{3, 1}, {5, 1}, {17, 1}, {257, 1}, {641, 1}, {65537, 1}, {6700417, 1}}},
      {uint64_t(1) << 63, {{2, 63}}},
      {257 * 65537ull * 65537ull, {{257, 1}, {65537, 2}}},
      {65536ull * 65537ull, {{2, 16}, {65537, 1}}},  // right at the trial bound
      {65521ull * 65521ull, {{65521, 2}}},
  };
  for (const auto& c : cases) EXPECT_EQ(factor_64(c.n), c.factors) << c.n;
}

TEST(Factor64, RandomProductsOfTwoOrThreePrimes) {
  std::mt19937_64 random(641);
  for (int i = 0; i < 300; ++i) {
    const uint64_t a = prime_at_or_above(random() % 3000000 + 2);
    const uint64_t b = prime_at_or_above(random() % 3000000000 + 2);
    const uint64_t n = a * b;
    std::vector<MachinePrimePower> expected =
        a == b ? std::vector<MachinePrimePower>{{a, 2}}
               : std::vector<MachinePrimePower>{{std::min(a, b), 1}, {std::max(a, b), 1}};
    ASSERT_EQ(factor_64(n), expected) << n;
    // A third prime factor of a few digits below them.
    const uint64_t c = prime_at_or_above(random() % 1000 + 2);
    if (n > UINT64_MAX / c) continue;
    ASSERT_EQ(factor_64(n * c), times(expected, c)) << n * c;
  }
}

}  // namespace
