// The range scan on real list files in a temporary directory: the primes it
// finds and the list it leaves, against an independent primality test and
// the growth rule of one walk per number; the windowed scan against the
// per-number walks, header rewrites included; the bounds of a sieve window
// up to 2^63 - 1; and the exact stop bound where a double-precision square
// root would be one too large.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/isqrt.h"
#include "primelist/list_file.h"
#include "primelist/unit.h"
#include "primes_reference.h"
#include "range/scan.h"
#include "range/scan_parts.h"
#include "sieve/sieve_window.h"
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
      {0, 0},
      {1, 1},
      {2, 1},
      {3, 1},
      {4, 2},
      {8, 2},
      {9, 3},
      {99, 9},
      {100, 10},
      {p * p, p},                                       // a prime's square
      {p * p - 2, p - 1},                               // odd, just below it
      {INT64_MAX, 3037000499},                          // 2^63 - 1
      {uint64_t(4294967295) * 4294967295, 4294967295},  // (2^32 - 1)^2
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

TEST(Isqrt, MeetsItsDefinitionOnNumbersOfEverySize) {
  std::mt19937_64 random(2026);
  for (int i = 0; i < 200000; ++i) {
    const uint64_t n = random() >> (random() % 64);
    const uint64_t root = isqrt(n);
    ASSERT_LE(u128(root) * root, n) << n;
    ASSERT_GT(u128(root + 1) * (root + 1), n) << n;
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
  dir_.write("liste1.txt", "2 3 ");
  dir_.write("NN1.txt", "2 3");
  std::vector<int64_t> found;
  ScanResult result;
  Header header;
  {
    ListFile list(ListFile::Mode::read_append, dir_.store());
    progress::Line line;
    Unit unit(list);
    result = scan_range(line, list, unit, c.lo, c.hi, [&](int64_t p) { found.push_back(p); });
    header = unit.header();
  }
  std::vector<int64_t> expected;
  uint64_t last = 3;
  for (int64_t n = c.lo; n <= c.hi; ++n) {
    if (is_prime_reference(static_cast<uint64_t>(n))) expected.push_back(n);
    if (n >= 5 && n % 2 == 1) last = std::max(last, walk_end(static_cast<uint64_t>(n)));
  }
  EXPECT_EQ(found, expected);
  EXPECT_EQ(result.count, static_cast<int64_t>(expected.size()));
  const ListText files = list_up_to(last);
  EXPECT_EQ(*dir_.read("liste1.txt"), files.liste);
  EXPECT_EQ(header, *parse_header(files.header));
  EXPECT_EQ(*dir_.read("NN1.txt"), files.header);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ScanRangeTest,
    ::testing::Values(RangeCase{1, 1}, RangeCase{1, 2}, RangeCase{2, 3}, RangeCase{4, 4},
                      RangeCase{1, 100},  // 97 needs 11 to end its walk
                      RangeCase{25, 25},  // 5 appended to reject 25
                      RangeCase{26, 26},  // even above 3: nothing tested
                      RangeCase{2, 5000},
                      RangeCase{999000, 1001000},  // across 10^6: walks end at 1009 at most
                      RangeCase{2147483000, 2147484000}, RangeCase{1000000000000, 1000000000300}),
    [](const auto& info) {
      return std::to_string(info.param.lo) + "_to_" + std::to_string(info.param.hi);
    });

// --- The windowed scan against the per-number walks ---------------------------

constexpr int64_t kSpan = static_cast<int64_t>(SieveWindow::kSpan);

using ScanForm = ScanResult (*)(ListFile&, Unit&, int64_t, int64_t, const PrimeCallback&);

// The windowed scan with a progress line of its own, which nobody sees.
ScanResult scan_unseen(ListFile& list, Unit& unit, int64_t lo, int64_t hi,
                       const PrimeCallback& found) {
  progress::Line line;
  return scan_range(line, list, unit, lo, hi, found);
}

// A prime as the scan reported it, with the header as the scan held it under
// the lock at that moment (the one it keeps up to date as the list grows): it
// must move after the same numbers in both forms. NN1.txt itself is only
// compared once the lock is released, its rewrites being batched.
struct Sighting {
  int64_t prime;
  Header header;
  bool operator==(const Sighting&) const = default;
};

// What one scan leaves behind.
struct Outcome {
  std::vector<Sighting> sightings;  // empty in count-only mode
  int64_t count = 0;
  Header header;  // as the scan left it in memory
  std::string liste;
  std::string nn1;
};

// The list files when the list ends at the prime `last` (3: as created).
struct Seed {
  std::string liste;
  std::string nn1;
};

Seed seed_up_to(int64_t last) {
  ListText files = list_up_to(static_cast<uint64_t>(last));
  return {files.liste, files.header};
}

// Runs one form of the scan in a fresh directory seeded with `seed`.
Outcome run_scan(ScanForm scan, const Seed& seed, int64_t lo, int64_t hi, bool count_only) {
  ScopedTempDir dir;
  dir.write("liste1.txt", seed.liste);
  dir.write("NN1.txt", seed.nn1);
  Outcome outcome;
  {
    ListFile list(ListFile::Mode::read_append, dir.store());
    Unit unit(list);
    PrimeCallback record;
    if (!count_only) {
      record = [&](int64_t p) { outcome.sightings.push_back({p, unit.header()}); };
    }
    outcome.count = scan(list, unit, lo, hi, record).count;
    outcome.header = unit.header();
  }
  outcome.liste = *dir.read("liste1.txt");
  outcome.nn1 = *dir.read("NN1.txt");
  return outcome;
}

// Reports the first sighting where the two forms part, rather than two
// vectors of thousands of entries.
void expect_same_sightings(const std::vector<Sighting>& fast, const std::vector<Sighting>& walks) {
  const size_t common = std::min(fast.size(), walks.size());
  for (size_t i = 0; i < common; ++i) {
    if (fast[i] == walks[i]) continue;
    ADD_FAILURE() << "sighting " << i << ": windowed " << fast[i].prime << " with header "
                  << fast[i].header.count << " " << fast[i].header.last << ", walks "
                  << walks[i].prime << " with header " << walks[i].header.count << " "
                  << walks[i].header.last;
    return;
  }
  EXPECT_EQ(fast.size(), walks.size());
}

void expect_same_list(const Outcome& fast, const Outcome& walks) {
  EXPECT_EQ(fast.count, walks.count);
  EXPECT_EQ(fast.header, walks.header);
  EXPECT_EQ(fast.nn1, walks.nn1);
  EXPECT_TRUE(fast.liste == walks.liste)
      << "liste1.txt: windowed " << fast.liste.size() << " bytes, walks " << walks.liste.size();
}

struct EquivalenceCase {
  int64_t last;  // the list's last prime before the scan
  int64_t lo, hi;
};

std::string case_name(const EquivalenceCase& c) {
  return "list_" + std::to_string(c.last) + "_range_" + std::to_string(c.lo) + "_" +
         std::to_string(c.hi);
}

// Names the case in failure messages.
void PrintTo(const EquivalenceCase& c, std::ostream* out) { *out << case_name(c); }

constexpr int64_t kLastPrimes[] = {3, 5, 7, 97, 1009};

std::vector<EquivalenceCase> equivalence_cases() {
  std::vector<EquivalenceCase> cases = {
      {3, 1, 1},
      {3, 1, 10},
      {3, 25, 25},
      {3, 1, 100},
      {3, 9, 9},
      {97, 9, 9},
      {3, 1, 100000},
      {3, 2, 3},
      {3, 4, 5},
      {3, 8, 8},
      // Every odd number above the largest prime below 2^63 has a factor of
      // at most 157: walks only, ending at 2^63 - 1 itself.
      {3, INT64_MAX - 22, INT64_MAX},
      // Two windows of the full span below 2003^2, then a third one holding
      // only the upper bound 1001 + 2^21 = 2098153, a prime.
      {2003, 1001, 1001 + 2 * kSpan},
      // A window cut at 1009^2 - 1, then walks that grow the list one prime
      // at a time, each growth followed by a window up to the new square.
      {1009, 1001, 1200000},
  };
  // The end of the list: the last window stops at L^2 - 1, L^2 is walked.
  for (int64_t last : kLastPrimes) {
    const int64_t square = last * last;
    cases.push_back({last, square - 2, square + 2});
    for (int64_t n : {square - 2, square, square + 2}) cases.push_back({last, n, n});
    cases.push_back({last, square - 1, square - 1});  // even: nothing to test
  }
  std::mt19937_64 random(20240611);
  auto uniform = [&](int64_t a, int64_t b) {
    return std::uniform_int_distribution<int64_t>(a, b)(random);
  };
  // Small ranges around the square of the last prime.
  for (int64_t last : kLastPrimes) {
    for (int i = 0; i < 4; ++i) {
      const int64_t lo = std::max<int64_t>(1, last * last + uniform(-60, 40));
      cases.push_back({last, lo, lo + uniform(0, 60)});
    }
  }
  // A long list (its square is about 4 * 10^8): sieved below, walked above.
  for (int i = 0; i < 6; ++i) {
    const int64_t lo = uniform(1, 1000000000);
    cases.push_back({20011, lo, lo + uniform(0, 3000)});
  }
  return cases;
}

class WindowedScanTest : public ::testing::TestWithParam<EquivalenceCase> {};

TEST_P(WindowedScanTest, MatchesTheWalksPrimeByPrimeAndByteByByte) {
  const EquivalenceCase c = GetParam();
  const Seed seed = seed_up_to(c.last);
  const Outcome walks = run_scan(scan_range_by_walks, seed, c.lo, c.hi, false);
  const Outcome fast = run_scan(scan_unseen, seed, c.lo, c.hi, false);
  const Outcome counted = run_scan(scan_unseen, seed, c.lo, c.hi, true);

  EXPECT_EQ(walks.count, static_cast<int64_t>(walks.sightings.size()));
  expect_same_sightings(fast.sightings, walks.sightings);
  {
    SCOPED_TRACE("with a callback per prime");
    expect_same_list(fast, walks);
  }
  {
    SCOPED_TRACE("count only");
    EXPECT_TRUE(counted.sightings.empty());
    expect_same_list(counted, walks);
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, WindowedScanTest, ::testing::ValuesIn(equivalence_cases()),
                         [](const auto& info) {
                           return std::to_string(info.index) + "_" + case_name(info.param);
                         });

// --- How far the sieve may reach -------------------------------------------------

TEST(SieveReach, IsTheSquareOfTheListLessOneOrTheLargestValue) {
  constexpr int64_t kSquarable = 3037000493;  // the largest prime whose square fits
  constexpr int64_t kBeyond = 3037000507;     // the next prime: no square, no cap
  ASSERT_TRUE(is_prime_reference(kSquarable) && is_prime_reference(kBeyond));
  EXPECT_EQ(sieve_reach(3), 8);
  EXPECT_EQ(sieve_reach(1009), 1018080);
  EXPECT_EQ(sieve_reach(kSquarable), kSquarable * kSquarable - 1);
  EXPECT_EQ(sieve_reach(kBeyond), INT64_MAX);
}

}  // namespace
