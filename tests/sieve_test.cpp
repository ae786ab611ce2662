// Tests of the segmented sieve against slow references: trial division up to
// 10^7, Miller-Rabin near 10^12 and 2^63. The sieving primes come from a
// table built here by trial division, never from the list file.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/isqrt.h"
#include "primes_reference.h"
#include "primesieve_command.h"
#include "sieve/sieve_window.h"
#include "sieve/wheel_window.h"

namespace {

constexpr uint64_t kTop = uint64_t(1) << 63;  // every window ends below it

// The primes up to the first one above 2^20, enough to sieve below 2^40 (a
// window takes as sieved only one whose sieving primes reached its root),
// built once.
const std::vector<uint64_t>& small_primes() {
  static const std::vector<uint64_t> primes = reference_primes<uint64_t>((uint64_t(1) << 20) + 16);
  return primes;
}

// Streams a table of primes and counts what the sieve reads.
class TablePrimes : public PrimeStream {
 public:
  explicit TablePrimes(const std::vector<uint64_t>& primes) : primes_(primes) {}
  bool next(int64_t& prime) override {
    if (read_ == primes_.size()) return false;
    prime = int64_t(primes_[read_++]);
    return true;
  }
  size_t read() const { return read_; }

 private:
  const std::vector<uint64_t>& primes_;
  size_t read_ = 0;
};

// Trial division by the primes of the table up to the square root; n < 2^40.
bool is_prime_by_trial_division(uint64_t n) {
  if (n < 2) return false;
  for (uint64_t p : small_primes()) {
    if (p * p > n) break;
    if (n % p == 0) return false;
  }
  return true;
}

template <class IsPrime>
std::vector<uint64_t> reference(uint64_t lo, uint64_t hi, IsPrime is_prime) {
  std::vector<uint64_t> primes;
  for (uint64_t n = lo | 1; n <= hi; n += 2)
    if (is_prime(n)) primes.push_back(n);
  return primes;
}

// Every prime next() gives after sieving [lo, hi], checking on the way that
// count() agrees with what is left.
std::vector<uint64_t> sieve(SieveWindow& window, uint64_t lo, uint64_t hi,
                            const std::vector<uint64_t>& sieving_primes) {
  TablePrimes stream(sieving_primes);
  EXPECT_TRUE(window.sieve(lo, hi, stream)) << "[" << lo << ", " << hi << "]";
  uint64_t total = window.count();
  std::vector<uint64_t> primes;
  for (uint64_t p; window.next(p);) primes.push_back(p);
  EXPECT_EQ(total, primes.size()) << "[" << lo << ", " << hi << "]";
  return primes;
}

std::vector<uint64_t> sieve(uint64_t lo, uint64_t hi) {
  SieveWindow window;
  return sieve(window, lo, hi, small_primes());
}

// --- Small numbers, where the sieving primes lie inside the window ---------

TEST(SieveWindow, EveryWindowUpTo400MatchesTrialDivision) {
  std::vector<bool> prime(401);
  for (uint64_t n = 0; n <= 400; ++n) prime[n] = is_prime_by_trial_division(n);
  SieveWindow window;
  for (uint64_t lo = 3; lo <= 400; ++lo)
    for (uint64_t hi = lo; hi <= 400; ++hi) {
      std::vector<uint64_t> expected;
      for (uint64_t n = lo; n <= hi; ++n)
        if (prime[n]) expected.push_back(n);
      ASSERT_EQ(sieve(window, lo, hi, small_primes()), expected) << "[" << lo << ", " << hi << "]";
    }
}

TEST(SieveWindow, FullWidthWindowsMatchTrialDivision) {
  const uint64_t span = SieveWindow::kSpan;
  for (uint64_t lo : {uint64_t(3), 10000000 - span})  // lo odd, then even
    EXPECT_EQ(sieve(lo, lo + span - 1), reference(lo, lo + span - 1, is_prime_by_trial_division))
        << lo;
}

// The edges of the wheel under the window: a byte stands for 30 numbers and
// a window of the wheel for WheelWindow::kNumbers from a multiple of 30; 3
// and 5 lie off the wheel, 7 to 23 are pre-sieved, 29 and 31 are the first
// primes crossed off. Every case matches trial division.
TEST(SieveWindow, WindowsAtTheEdgesOfTheWheelMatchTrialDivision) {
  constexpr uint64_t kWheel = WheelWindow::kNumbers;
  constexpr uint64_t k2To32 = uint64_t(1) << 32;
  constexpr uint64_t kByte29 = k2To32 - k2To32 % 30 + 29;  // last of a byte
  struct Case {
    uint64_t lo, hi;
  };
  const Case cases[] = {// 3 and 5 beside the wheel, the pre-sieved primes and the first crossed.
                        {3, 4},
                        {3, 5},
                        {4, 5},
                        {5, 5},
                        {5, 7},
                        {6, 30},
                        {7, 29},
                        {23, 23},
                        {11, 1021},
                        // Bounds on and next to multiples of 30.
                        {29, 31},
                        {30, 30},
                        {30, 60},
                        {31, 59},
                        {59, 61},
                        {60, 91},
                        // Squares and products of the first primes crossed off: 23^2, 29^2,
                        // 29 * 31, 31^2.
                        {529, 529},
                        {841, 841},
                        {840, 842},
                        {899, 901},
                        {961, 961},
                        {960, 990},
                        // The end of the wheel's first window and the start of its second.
                        {kWheel - 31, kWheel - 1},
                        {kWheel - 30, kWheel + 30},
                        {kWheel - 1, kWheel + 1},
                        // The widest window from the last number of a byte: it ends on the last
                        // number of its window of the wheel.
                        {29, 29 + SieveWindow::kSpan - 1},
                        // Around 2^32.
                        {k2To32 - 1000, k2To32 + 1000},
                        {kByte29, kByte29 + 2},
                        {kByte29 - 29, kByte29 + 1}};
  SieveWindow window;
  for (const Case& c : cases) {
    EXPECT_EQ(sieve(window, c.lo, c.hi, small_primes()),
              reference(c.lo, c.hi, is_prime_by_trial_division))
        << "[" << c.lo << ", " << c.hi << "]";
  }
}

TEST(SieveWindow, RandomWindowsBelowTenMillionMatchTrialDivision) {
  std::mt19937_64 rng(20240611);
  SieveWindow window;  // reused: no window may leak into the next one
  for (int i = 0; i < 300; ++i) {
    uint64_t width = uint64_t(1) << (rng() % 13);
    width += rng() % width;
    uint64_t lo = 3 + rng() % (10000000 - width);
    uint64_t hi = lo + width - 1;
    ASSERT_EQ(sieve(window, lo, hi, small_primes()), reference(lo, hi, is_prime_by_trial_division))
        << "[" << lo << ", " << hi << "]";
  }
}

// --- Squares of sieving primes: the first multiple crossed off --------------

TEST(SieveWindow, WindowsEndingAtSquaresOfPrimesExcludeThem) {
  SieveWindow window;
  for (uint64_t p : reference_primes<uint64_t>(3000)) {
    if (p == 2) continue;
    uint64_t hi = p * p;
    uint64_t lo = std::max<uint64_t>(3, hi - 600);
    std::vector<uint64_t> primes = sieve(window, lo, hi, small_primes());
    ASSERT_EQ(primes, reference(lo, hi, is_prime_by_trial_division)) << p;
  }
}

TEST(SieveWindow, EveryWindowNearSquaresOfCrossedPrimesMatchesTrialDivision) {
  // 101 and 103: primes with many multiples in a window; 1999 and 2203:
  // larger ones.
  SieveWindow window;
  for (uint64_t p : {101, 103, 1999, 2203}) {
    uint64_t square = p * p;
    for (uint64_t lo = square - 20; lo <= square + 20; ++lo)
      for (uint64_t hi = lo; hi <= square + 20; ++hi)
        ASSERT_EQ(sieve(window, lo, hi, small_primes()),
                  reference(lo, hi, is_prime_by_trial_division))
            << "[" << lo << ", " << hi << "]";
  }
}

TEST(SieveWindow, StopsReadingAtFirstPrimeWhoseSquareExceedsHi) {
  struct Case {
    uint64_t lo, hi;
    size_t read;  // primes read: those up to sqrt(hi), and one more
  };
  const Case cases[] = {
      {3, 3, 1},                            // 2 * 2 > 3
      {3, 8, 2},                            // 3 * 3 > 8
      {3, 9, 3},                            // 3 * 3 = 9 is crossed off; 5 * 5 > 9
      {10000, 10200, 26},                   // 101 * 101 = 10201 > 10200
      {10000, 10201, 27},                   // 101 is used, 103 ends the reading
      {994000, 994009, 169},                // 997^2: 997 is the 168th prime
      {999958000000, 999958000441, 78498},  // 999979^2, the 78497th prime
  };
  SieveWindow window;
  for (const Case& c : cases) {
    TablePrimes stream(small_primes());
    ASSERT_TRUE(window.sieve(c.lo, c.hi, stream));
    EXPECT_EQ(stream.read(), c.read) << "[" << c.lo << ", " << c.hi << "]";
  }
}

// A source that ends before the root of the window (a list cut short, a
// read that stopped) must not leave a window whose composites pass for
// primes: the window is refused and empty. A source that ends exactly at the
// root, as a list whose last prime is that root does, is enough.
TEST(SieveWindow, SourceEndingBeforeTheRootLeavesNoWindow) {
  struct Case {
    uint64_t lo, hi;
    uint64_t last_source_prime;
    bool sound;
  };
  const Case cases[] = {
      {10000, 10200, 97, false},  // sqrt(10200) = 100: the source must reach 101 or 100
      {10100, 10300, 97, false},  // 10201 = 101^2 would pass for a prime
      {10100, 10300, 101, true},  // 101 is the root's prime, nothing else needed
      {5, 9, 3, true},            // the initial list sieves up to 3^2
      {5, 25, 3, false},          // 25 needs 5
  };
  SieveWindow window;
  for (const Case& c : cases) {
    std::vector<uint64_t> table = reference_primes<uint64_t>(c.last_source_prime);
    TablePrimes stream(table);
    EXPECT_EQ(window.sieve(c.lo, c.hi, stream), c.sound) << "[" << c.lo << ", " << c.hi << "]";
    if (!c.sound) {
      EXPECT_EQ(window.count(), 0u) << "[" << c.lo << ", " << c.hi << "]";
    }
  }
}

// --- Counting by consecutive windows ----------------------------------------

TEST(SieveWindow, CountsPrimesUpToPowersOfTenByConsecutiveWindows) {
  struct Case {
    uint64_t limit, primes;  // pi(limit), 2 included
  };
  const Case cases[] = {{10, 4},        {100, 25},        {1000, 168},        {10000, 1229},
                        {100000, 9592}, {1000000, 78498}, {10000000, 664579}, {100000000, 5761455}};
  SieveWindow window;
  for (const Case& c : cases) {
    uint64_t count = 1;  // the prime 2, below every window
    for (uint64_t lo = 3; lo <= c.limit; lo += SieveWindow::kSpan) {
      TablePrimes stream(small_primes());
      ASSERT_TRUE(window.sieve(lo, std::min(c.limit, lo + SieveWindow::kSpan - 1), stream));
      count += window.count();
    }
    EXPECT_EQ(count, c.primes) << c.limit;
  }
}

// --- The cursor --------------------------------------------------------------

TEST(SieveWindow, CountAfterPartialIterationCountsWhatIsLeft) {
  const uint64_t lo = 1000003, hi = lo + 100000;
  const std::vector<uint64_t> all = reference(lo, hi, is_prime_by_trial_division);
  SieveWindow window;
  for (size_t taken :
       {size_t(0), size_t(1), size_t(63), size_t(64), all.size() / 2, all.size() - 1, all.size()}) {
    TablePrimes stream(small_primes());
    ASSERT_TRUE(window.sieve(lo, hi, stream));
    uint64_t prime = 0;
    for (size_t i = 0; i < taken; ++i) {
      ASSERT_TRUE(window.next(prime));
      ASSERT_EQ(prime, all[i]);
    }
    EXPECT_EQ(window.count(), all.size() - taken) << taken;
    if (taken < all.size()) {
      ASSERT_TRUE(window.next(prime));
      EXPECT_EQ(prime, all[taken]);
    }
  }
}

// take() in blocks of `max` with a `bound`: the blocks join into the primes
// up to the first one above the bound, each block is full except the last,
// and what is left afterwards is the rest of the window.
TEST(SieveWindow, TakeGivesBlocksUpToTheFirstPrimeAboveTheBound) {
  const uint64_t lo = 1000003, hi = lo + 100000;
  const std::vector<uint64_t> all = reference(lo, hi, is_prime_by_trial_division);
  struct Case {
    size_t max;
    uint64_t bound;
  };
  // Bounds below the window, on a prime, between two primes, past its end.
  for (Case c :
       {Case{1, UINT64_MAX}, Case{63, UINT64_MAX}, Case{64, UINT64_MAX}, Case{10000, UINT64_MAX},
        Case{7, 0}, Case{7, all[100]}, Case{64, all[100] + 1}, Case{1, all[5]}, Case{5000, hi}}) {
    SieveWindow window;
    TablePrimes stream(small_primes());
    ASSERT_TRUE(window.sieve(lo, hi, stream));
    std::vector<uint64_t> taken;
    std::vector<uint64_t> block(c.max);
    for (size_t n; (n = window.take(block.data(), c.max, c.bound)) > 0;) {
      ASSERT_TRUE(n == c.max || block[n - 1] > c.bound || window.count() == 0)
          << "a short block before the end, max " << c.max << ", bound " << c.bound;
      taken.insert(taken.end(), block.begin(), block.begin() + static_cast<ptrdiff_t>(n));
      if (block[n - 1] > c.bound) break;
    }
    const auto above = std::upper_bound(all.begin(), all.end(), c.bound);
    const auto end = above == all.end() ? all.end() : above + 1;
    EXPECT_EQ(taken, std::vector<uint64_t>(all.begin(), end))
        << "max " << c.max << ", bound " << c.bound;
    EXPECT_EQ(window.count(), static_cast<uint64_t>(all.end() - end));
  }
}

TEST(SieveWindow, ExhaustedWindowStaysExhausted) {
  SieveWindow window;
  TablePrimes stream(small_primes());
  ASSERT_TRUE(window.sieve(7, 13, stream));
  uint64_t prime = 0;
  for (uint64_t expected : {7, 11, 13}) {
    ASSERT_TRUE(window.next(prime));
    EXPECT_EQ(prime, expected);
  }
  EXPECT_FALSE(window.next(prime));
  EXPECT_FALSE(window.next(prime));
  EXPECT_EQ(window.count(), 0u);
}

TEST(SieveWindow, NarrowWindowAfterWideOneShowsNoStaleBits) {
  SieveWindow window;
  sieve(window, 3, SieveWindow::kSpan + 2, small_primes());
  EXPECT_EQ(sieve(window, 1000, 1130, small_primes()),
            reference(1000, 1130, is_prime_by_trial_division));
  EXPECT_TRUE(sieve(window, 1000, 1000, small_primes()).empty());  // no odd number
  EXPECT_TRUE(sieve(window, 1001, 1001, small_primes()).empty());  // 7 * 11 * 13
}

// --- Near 10^12 and 2^63 ----------------------------------------------------

TEST(SieveWindow, WindowsNearOneTrillionMatchMillerRabin) {
  SieveWindow window;
  // 999966000289 = 999983^2, the square of the last prime below 10^6.
  for (uint64_t lo :
       {uint64_t(999999990001), uint64_t(999966000289) - 3000, (uint64_t(1) << 40) - 6001})
    EXPECT_EQ(sieve(window, lo, lo + 6000, small_primes()),
              reference(lo, lo + 6000, is_prime_reference))
        << lo;
}

// Whole windows far from zero: crossed off by primes with many multiples in
// the window and by primes with one or none, they count what primesieve
// counts.
TEST(SieveWindow, WholeWindowsFarFromZeroCountAsPrimesieve) {
  // Up to sqrt(2^44) and the first prime beyond it.
  const std::vector<uint64_t> primes = reference_primes<uint64_t>((uint64_t(1) << 22) + 16);
  SieveWindow window;
  for (uint64_t hi : {(uint64_t(1) << 44) - 1, uint64_t(10000000000000) + 12345}) {
    const uint64_t lo = hi - SieveWindow::kSpan + 1;
    TablePrimes stream(primes);
    ASSERT_TRUE(window.sieve(lo, hi, stream));
    const int64_t expected = primesieve_command::count(lo, hi);
    ASSERT_GE(expected, 0) << "primesieve is needed (package primesieve-bin)";
    EXPECT_EQ(window.count(), static_cast<uint64_t>(expected)) << "[" << lo << ", " << hi << "]";
  }
}

// Below 2^63 the sieve would need every prime up to 3037000499; these windows
// are sieved instead with the primes up to 3000, a few near 20000 and those
// just below the square root of 2^63 - 1, which reach every overflow-prone
// step: the crossing then keeps exactly the numbers free of those primes.
class SieveNearTop : public ::testing::Test {
 protected:
  static std::vector<uint64_t> sieving_primes() {
    std::vector<uint64_t> primes = reference_primes<uint64_t>(3000);
    for (uint64_t n = 20001; n < 20200; n += 2)
      if (is_prime_reference(n)) primes.push_back(n);
    // 3037000499 is the square root of 2^63 - 1, rounded down.
    for (uint64_t n = 3037000499 - 600; n < 3037000600; n += 2)
      if (is_prime_reference(n)) primes.push_back(n);
    return primes;
  }

  static std::vector<uint64_t> free_of(uint64_t lo, uint64_t hi,
                                       const std::vector<uint64_t>& primes) {
    std::vector<uint64_t> kept;
    for (uint64_t n = lo | 1; n <= hi; n += 2)
      if (std::none_of(primes.begin(), primes.end(),
                       [&](uint64_t p) { return p * p <= hi && n % p == 0; }))
        kept.push_back(n);
    return kept;
  }

  const std::vector<uint64_t> primes_ = sieving_primes();
  SieveWindow window_;
};

TEST_F(SieveNearTop, LastWindowsKeepNumbersFreeOfTheSievingPrimes) {
  for (uint64_t lo : {kTop - 201, kTop - SieveWindow::kSpan}) {
    const uint64_t hi = kTop - 1;
    EXPECT_EQ(sieve(window_, lo, hi, primes_), free_of(lo, hi, primes_)) << lo;
  }
}

// Near 2^63 double precision cannot tell p * p from its neighbours: the
// sieve must still use p for a window ending at p * p, and stop reading at p
// for one ending just below.
TEST_F(SieveNearTop, SquaresOfTheLargestSievingPrimesAreCrossedOff) {
  for (size_t rank = 0; rank < primes_.size(); ++rank) {
    const uint64_t p = primes_[rank];
    if (p < 3037000499 - 600 || p > 3037000499) continue;
    const uint64_t hi = p * p, lo = hi - 100;
    std::vector<uint64_t> kept = sieve(window_, lo, hi, primes_);
    EXPECT_EQ(kept, free_of(lo, hi, primes_)) << p;
    EXPECT_TRUE(kept.empty() || kept.back() != hi) << p;

    TablePrimes stream(primes_);
    ASSERT_TRUE(window_.sieve(lo, hi - 1, stream));
    EXPECT_EQ(stream.read(), rank + 1) << p;  // p itself ends the reading
  }
}

TEST_F(SieveNearTop, KeepsEveryPrimeUpToTheLargestBelowTwoToThe63) {
  const uint64_t lo = kTop - 201, hi = kTop - 1;
  std::vector<uint64_t> kept = sieve(window_, lo, hi, primes_);
  std::vector<uint64_t> primes = reference(lo, hi, is_prime_reference);
  ASSERT_FALSE(primes.empty());
  EXPECT_EQ(primes.back(), kTop - 25);  // the largest prime below 2^63
  EXPECT_TRUE(std::includes(kept.begin(), kept.end(), primes.begin(), primes.end()));
  EXPECT_LT(kept.back(), kTop - 1);  // 2^63 - 1 = 7^2 * 73 * 127 * 337 * 92737 * 649657
}

}  // namespace
