// The verdicts that spare a piece its walk: the primality bitmap and the
// 64-bit Miller-Rabin test against the reference of primes_reference.h,
// on every small number, on composites that fool weaker sets of bases, at
// both ends of 32 and 64 bits, and on a fixed stream of random words.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "concat/prime_bitmap.h"
#include "core/machine_prime.h"
#include "primes_reference.h"

namespace {

TEST(PrimeBitmap, EveryNumberItCoversAgreesWithTheReference) {
  for (uint64_t limit : {0, 1, 2, 3, 4, 5, 24, 25, 49, 128, 129, 100000}) {
    SCOPED_TRACE(limit);
    PrimeBitmap bitmap(limit);
    ASSERT_EQ(bitmap.limit(), limit);
    for (uint64_t n = 0; n <= limit; ++n) ASSERT_EQ(bitmap.is_prime(n), is_prime_reference(n)) << n;
  }
}

TEST(PrimeBitmap, StopsAtItsLargestSizeAndIsRightUpToIt) {
  PrimeBitmap bitmap(UINT64_MAX);
  ASSERT_EQ(bitmap.limit(), PrimeBitmap::kMaxLimit);
  for (uint64_t n = PrimeBitmap::kMaxLimit - 5000; n <= PrimeBitmap::kMaxLimit; ++n) {
    ASSERT_EQ(bitmap.is_prime(n), is_prime_reference(n)) << n;
  }
}

TEST(MachinePrime, EveryNumberUpTo200000AgreesWithTheReference) {
  for (uint64_t n = 0; n <= 200000; ++n) ASSERT_EQ(is_prime_64(n), is_prime_reference(n)) << n;
}

struct KnownCase {
  uint64_t n;
  bool prime;
  const char* why;
};

TEST(MachinePrime, KnownHardCases) {
  const KnownCase cases[] = {
      {1681, false, "41^2, the first square past the trial primes"},
      {1369, false, "37^2, found by trial"},
      {2047, false, "strong pseudoprime to base 2"},
      {1373653, false, "strong pseudoprime to bases 2 and 3"},
      {25326001, false, "strong pseudoprime to bases 2, 3 and 5"},
      {3215031751, false, "strong pseudoprime to bases 2, 3, 5 and 7"},
      {4294967291, true, "the largest prime below 2^32"},
      {4294967297, false, "2^32 + 1 = 641 x 6700417"},
      {4759123141, false, "the least strong pseudoprime to bases 2, 7 and 61, above 2^32"},
      {1000000000039, true, "10^12 + 39"},
      {2152302898747, false, "strong pseudoprime to the primes up to 11"},
      {3474749660383, false, "strong pseudoprime to the primes up to 13"},
      {341550071728321, false, "strong pseudoprime to the primes up to 17"},
      {3825123056546413051, false, "strong pseudoprime to the primes up to 23"},
      {4611686014132420609, false, "(2^31 - 1)^2"},
      {18446744073709551557u, true, "the largest prime below 2^64"},
      {18446744073709551615u, false, "2^64 - 1"},
  };
  for (const KnownCase& c : cases) {
    EXPECT_EQ(is_prime_64(c.n), c.prime) << c.n << ": " << c.why;
    EXPECT_EQ(is_prime_reference(c.n), c.prime) << c.n << ": " << c.why;
  }
}

// Also the words near 2^63 that the reach of a range's walks tests.
TEST(MachinePrime, AgreesWithTrialDivisionAndRejectsStrongPseudoprimes) {
  for (uint64_t n = 0; n < 300000; ++n) ASSERT_EQ(is_prime_64(n), is_prime_reference(n)) << n;
  std::mt19937_64 random(13);
  for (int i = 0; i < 2000; ++i) {
    const uint64_t n = random() >> 30;  // below 2^34: trial division is quick
    ASSERT_EQ(is_prime_64(n), is_prime_reference(n)) << n;
  }
  // Composites that pass the strong test for the first bases.
  for (uint64_t n : {2047ull, 3215031751ull, 2152302898747ull, 3474749660383ull, 341550071728321ull,
                     3825123056546413051ull, 9223372036854775807ull}) {
    EXPECT_FALSE(is_prime_64(n)) << n;
  }
  for (uint64_t n : {2305843009213693951ull, 9223372036854775783ull, 3037000493ull}) {
    EXPECT_TRUE(is_prime_64(n)) << n;
  }
}

TEST(MachinePrime, RandomWordsOfEverySizeAgreeWithTheReference) {
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 200000; ++i) {
    // Sizes from 12 to 64 bits, odd, so that primes are not rare.
    uint64_t n = (random() >> (i % 53)) | 1;
    ASSERT_EQ(is_prime_64(n), is_prime_reference(n)) << n;
  }
}

}  // namespace

// The primes next to a number, against the reference near 0 and at the top
// of 64 bits, where no prime follows the largest one.
TEST(MachinePrime, NeighboursAgreeWithTheReference) {
  uint64_t next = 0;
  uint64_t previous = 0;
  for (uint64_t n = 0; n <= 20000; ++n) {
    if (next < n) next = n;
    while (!is_prime_reference(next)) ++next;
    ASSERT_EQ(next_prime_64(n), next) << n;
    if (is_prime_reference(n)) previous = n;
    if (n >= 2) {
      ASSERT_EQ(previous_prime_64(n), previous) << n;
    }
  }
  const uint64_t largest64 = UINT64_MAX - 58;  // the largest prime below 2^64
  const uint64_t largest63 = (uint64_t(1) << 63) - 25;
  ASSERT_TRUE(is_prime_reference(largest63));
  EXPECT_EQ(next_prime_64(largest63 - 10), largest63);
  EXPECT_EQ(next_prime_64(largest63 + 1), 9223372036854775837u);  // the first above 2^63
  EXPECT_EQ(previous_prime_64((uint64_t(1) << 63) - 1), largest63);
  EXPECT_EQ(next_prime_64(largest64), largest64);
  EXPECT_EQ(next_prime_64(largest64 + 1), 0u);
  EXPECT_EQ(next_prime_64(UINT64_MAX), 0u);
  EXPECT_EQ(previous_prime_64(UINT64_MAX), largest64);
}
