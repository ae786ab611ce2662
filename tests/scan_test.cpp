// The range scan on real list files in a temporary directory: the primes it
// finds and the list it leaves, against an independent primality test and
// the growth rule of one walk per number; and the exact stop bound where a
// double-precision square root would be one too large.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "factor/isqrt.h"
#include "primelist/list_file.h"
#include "primes_reference.h"
#include "range/scan.h"
#include "temp_dir.h"

namespace {

using u128 = unsigned __int128;

struct RootCase {
  uint64_t n;
  uint64_t root;
};

TEST(Isqrt, IsTheLargestRootWhoseSquareDoesNotExceed) {
  constexpr uint64_t p = 3037000493;  // a prime just below 2^31.5
  const RootCase cases[] = {
      {0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {8, 2}, {9, 3}, {99, 9}, {100, 10},
      {p * p, p},                                             // a prime's square
      {p * p - 2, p - 1},                                     // odd, just below it
      {INT64_MAX, 3037000499},                                // 2^63 - 1
      {uint64_t(4294967295) * 4294967295, 4294967295},        // (2^32 - 1)^2
      {uint64_t(4294967295) * 4294967295 - 1, 4294967294},
      {UINT64_MAX, 4294967295},
  };
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(isqrt(c.n), c.root);
    // The table itself, checked in integer arithmetic.
    EXPECT_LE(u128(c.root) * c.root, c.n);
    EXPECT_GT(u128(c.root + 1) * (c.root + 1), c.n);
  }
}

TEST(Isqrt, ExactBelowAPrimeSquareWhereTheDoubleRootRoundsUp) {
  constexpr uint64_t p = 3037000493;
  ASSERT_TRUE(is_prime_reference(p));
  constexpr uint64_t n = p * p - 2;  // odd: the range scan tests it
  ASSERT_LT(p * p, uint64_t(INT64_MAX));
  // The double nearest n is at least p^2, so its root is p, one too large:
  // such a bound would test p and stop only at the next prime.
  ASSERT_EQ(static_cast<uint64_t>(std::sqrt(static_cast<double>(n))), p);
  EXPECT_EQ(isqrt(n), p - 1);
  EXPECT_EQ(isqrt(p * p), p);
  EXPECT_EQ(isqrt(p * p - 1), p - 1);
}

// The last prime one walk leaves in the list when it decides n (odd, >= 5):
// its smallest prime factor, or the first prime above its square root.
uint64_t walk_end(uint64_t n) {
  uint64_t root = isqrt(n);
  for (uint64_t d = 3; d <= root; d += 2) {
    if (n % d == 0) return d;  // the first divisor found is prime
  }
  uint64_t p = root + 1;
  while (!is_prime_reference(p)) ++p;
  return p;
}

struct RangeCase {
  int64_t lo, hi;
};

class ScanRangeTest : public ::testing::TestWithParam<RangeCase> {
 protected:
  ScopedTempDir dir_;
};

TEST_P(ScanRangeTest, FindsThePrimesAndGrowsTheListAsOneWalkPerNumber) {
  const RangeCase c = GetParam();
  write_file("liste1.txt", "2 3 ");
  write_file("NN1.txt", "2 3");
  std::vector<int64_t> found;
  ScanResult result;
  Header header;
  {
    ListFile list(ListFile::Mode::read_append);
    header = list.begin();
    result = scan_range(list, header, c.lo, c.hi, [&](int64_t p) { found.push_back(p); });
    list.end();
  }
  std::vector<int64_t> expected;
  uint64_t last = 3;
  for (int64_t n = c.lo; n <= c.hi; ++n) {
    if (is_prime_reference(static_cast<uint64_t>(n))) expected.push_back(n);
    if (n >= 5 && n % 2 == 1) last = std::max(last, walk_end(static_cast<uint64_t>(n)));
  }
  EXPECT_EQ(found, expected);
  EXPECT_EQ(result.count, static_cast<int64_t>(expected.size()));
  std::string list_text = list_text_up_to(last);
  EXPECT_EQ(*read_file("liste1.txt"), list_text);
  const auto count = static_cast<int64_t>(std::count(list_text.begin(), list_text.end(), ' '));
  EXPECT_EQ(header, (Header{count, static_cast<int64_t>(last)}));
  EXPECT_EQ(*read_file("NN1.txt"), std::to_string(count) + " " + std::to_string(last));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ScanRangeTest,
    ::testing::Values(RangeCase{1, 1}, RangeCase{1, 2}, RangeCase{2, 3}, RangeCase{4, 4},
                      RangeCase{1, 100},     // 97 needs 11 to end its walk
                      RangeCase{25, 25},     // 5 appended to reject 25
                      RangeCase{26, 26},     // even above 3: nothing tested
                      RangeCase{2, 5000},
                      RangeCase{999000, 1001000},  // across 10^6: walks end at 1009 at most
                      RangeCase{2147483000, 2147484000},
                      RangeCase{1000000000000, 1000000000300}),
    [](const auto& info) {
      return std::to_string(info.param.lo) + "_to_" + std::to_string(info.param.hi);
    });

}  // namespace
