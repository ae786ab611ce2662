// The far sieve against primesieve, on ranges chosen so that the wheel's
// bytes, the windows, the bucket groups and the chunks all meet their edges,
// near zero and up to 2^63 - 1, on one thread and on two.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <primesieve.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "range/bucket_store.h"
#include "range/far_sieve.h"

namespace {

constexpr uint64_t kTop = INT64_MAX;  // 2^63 - 1
constexpr uint64_t kWindow = WheelWindow::kNumbers;
constexpr uint64_t kGroup = 30 * BucketStore::kGroupBytes;
constexpr uint64_t kChunk = 30 * BucketStore::kChunkBytes;

// The consecutive primes from 2 as primesieve finds them, up to `last`.
class ReferenceStream final : public PrimeStream {
 public:
  explicit ReferenceStream(uint64_t last = UINT64_MAX) : last_(last) {}
  bool next(int64_t& prime) override {
    const uint64_t p = primes_.next_prime();
    if (p > last_) return false;
    prime = static_cast<int64_t>(p);
    return true;
  }

 private:
  primesieve::iterator primes_;
  uint64_t last_;
};

struct Sieved {
  bool complete = false;
  uint64_t count = 0;
  uint64_t windows = 0;
  std::vector<uint64_t> primes;                           // when listed
  std::vector<std::pair<uint64_t, uint64_t>> per_window;  // base, count
};

Sieved far(uint64_t lo, uint64_t hi, unsigned threads, bool list, uint64_t last = UINT64_MAX) {
  ReferenceStream primes(last);
  Sieved sieved;
  uint64_t before = 0;  // the previous window's base: windows come in order
  sieved.complete = sieve_far(lo, hi, primes, threads, [&](WheelWindow& window) {
    EXPECT_TRUE(sieved.windows == 0 || window.base() == before + kWindow) << window.base();
    before = window.base();
    ++sieved.windows;
    if (!list) {
      sieved.per_window.emplace_back(window.base(), window.count());
      sieved.count += window.count();
      return;
    }
    uint64_t taken[100];
    for (size_t n; (n = window.take(taken, 100)) > 0;) {
      sieved.primes.insert(sieved.primes.end(), taken, taken + n);
    }
  });
  if (list) sieved.count = sieved.primes.size();
  return sieved;
}

struct FarCase {
  const char* name;
  uint64_t lo, hi;
};

// The first number of the window that holds n, for a range from `lo`.
constexpr uint64_t window_of(uint64_t lo, uint64_t n) {
  const uint64_t base = lo - lo % 30;
  return base + (n - base) / kWindow * kWindow;
}

constexpr uint64_t kFar = 1000000000000 - 1000000000000 % 30;  // a window's first number

std::vector<FarCase> count_cases() {
  return {
      {"the first wheel byte", 7, 29},
      {"seven alone", 7, 7},
      {"twenty-nine alone", 29, 29},
      {"up to the square of 29", 800, 841},
      {"up to the square of 1997", 3987900, 3988009},
      {"from 8 to 28", 8, 28},
      {"near zero across windows", 7, 2 * kWindow + 100},
      {"one far prime", 1000000000039, 1000000000039},
      {"one far composite", 1000000000041, 1000000000041},
      {"one window exactly", kFar, kFar + kWindow - 1},
      {"one window and a number", kFar, kFar + kWindow},
      {"one window less a number", kFar + 1, kFar + kWindow - 1},
      {"a window's last byte to the next one's first", kFar + kWindow - 30, kFar + kWindow + 29},
      {"across a group of windows", kFar - 12345, kFar + kGroup + 54321},
      {"across a chunk", 100000000000 + 7, 100000000000 + kChunk + 1000},
      {"the largest prime below 2^63 alone", kTop - 24, kTop - 24},
      {"2^63 - 1 alone", kTop, kTop},
      {"two windows ending at 2^63 - 1", kTop - kWindow - 1000, kTop},
  };
}

class FarSieveCount : public ::testing::TestWithParam<FarCase> {};

TEST_P(FarSieveCount, CountsAsPrimesieveOnOneThreadAndOnTwo) {
  const FarCase& c = GetParam();
  const auto expected = primesieve::count_primes(c.lo, c.hi);
  for (unsigned threads : {1u, 2u}) {
    SCOPED_TRACE(threads);
    const Sieved sieved = far(c.lo, c.hi, threads, false);
    EXPECT_TRUE(sieved.complete);
    EXPECT_EQ(sieved.count, expected) << "[" << c.lo << ", " << c.hi << "]";
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, FarSieveCount, ::testing::ValuesIn(count_cases()),
                         [](const auto& info) { return std::to_string(info.index); });

// Listed, the primes are primesieve's, in order, across two windows and the
// wheel's first byte.
TEST(FarSieve, ListsThePrimesInOrder) {
  for (const FarCase& c :
       {FarCase{"near zero", 7, 100000}, FarCase{"up to the square of 29", 800, 841},
        FarCase{"two windows far", kFar + 11, kFar + 2 * kWindow + 7},
        FarCase{"at the top", kTop - 100000, kTop}}) {
    SCOPED_TRACE(c.name);
    std::vector<uint64_t> expected;
    primesieve::generate_primes(c.lo, c.hi, &expected);
    EXPECT_EQ(far(c.lo, c.hi, 2, true).primes, expected);
  }
}

// Over more than one chunk (the later ones place the large primes again
// from their gaps on disk), each window counts as primesieve does: errors
// could cancel out in a total.
TEST(FarSieve, EveryWindowOfTheLaterChunksCountsAsPrimesieve) {
  const uint64_t lo = 100000000000 + 7, hi = lo + kChunk + 3 * kWindow;
  const Sieved sieved = far(lo, hi, 2, false);
  EXPECT_TRUE(sieved.complete);
  ASSERT_EQ(sieved.windows, (hi - (lo - lo % 30)) / kWindow + 1);
  for (const auto& [base, count] : sieved.per_window) {
    const uint64_t first = std::max(lo, base), last = std::min(hi, base + kWindow - 1);
    ASSERT_EQ(count, primesieve::count_primes(first, last)) << "[" << first << ", " << last << "]";
  }
}

// The sieving primes end with the root of hi: p^2 = hi falls on the first
// wheel byte of a window, or on the last byte of the one before, and p is
// the last prime the source has. One prime short, the source cannot sieve
// the range, and no window is handed over.
TEST(FarSieve, SievingPrimesThatEndAtTheRootAndAtAWindowEdge) {
  constexpr uint64_t p = 1000003;  // prime; p^2 = 1000006000009
  constexpr uint64_t square = p * p;
  static_assert(square % 30 == 9 || square % 30 == 19 || square % 30 == 1);
  const uint64_t first_in_window = square - square % 30 - kWindow;      // p^2 opens window 1
  const uint64_t last_in_window = square - square % 30 + 30 - kWindow;  // p^2 ends window 0
  for (uint64_t lo : {first_in_window, last_in_window}) {
    SCOPED_TRACE(lo);
    ASSERT_EQ(window_of(lo, square) == window_of(lo, square - 30), lo == last_in_window);
    const auto expected = primesieve::count_primes(lo, square);
    const Sieved sieved = far(lo, square, 2, false, p);
    EXPECT_TRUE(sieved.complete);
    EXPECT_EQ(sieved.count, expected);
    const Sieved short_of_root = far(lo, square, 2, false, p - 1);
    EXPECT_FALSE(short_of_root.complete);
    EXPECT_EQ(short_of_root.windows, 0u);
  }
}

// What the caller throws from a window stops the sieve, its threads
// included, and reaches the caller.
TEST(FarSieve, WhatTheCallerThrowsEndsTheSieve) {
  for (unsigned threads : {1u, 2u}) {
    ReferenceStream primes;
    int seen = 0;
    EXPECT_THROW(sieve_far(kFar, kFar + 10 * kWindow, primes, threads,
                           [&](WheelWindow&) {
                             if (++seen == 3) throw std::runtime_error("enough");
                           }),
                 std::runtime_error);
    EXPECT_EQ(seen, 3);
  }
}

}  // namespace
