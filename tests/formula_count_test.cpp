// Counting by formula: the list grown as the per-number walks grow it (both files byte by byte),
// the counts against the walks on small ranges and against primesieve on
// large ones, the cost rule, the dialogue's bytes, and an interruption during
// a long count.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "dialogue.h"
#include "expected_texts.h"
#include "live_run.h"
#include "primelist/list_file.h"
#include "primelist/unit.h"
#include "primes_reference.h"
#include "primesieve_command.h"
#include "range/formula_count.h"
#include "range/scan.h"
#include "range/walk_reach.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

// The count and both list files that one way of handling a range leaves.
struct Left {
  int64_t count = 0;
  Header header;
  std::string liste, nn1;
  bool operator==(const Left&) const = default;
};

// What `work` leaves, run under the lock on a list ending at `last`; its
// result is the count.
template <class Work>
Left left_by(int64_t last, Work work) {
  ScopedTempDir dir;
  const ListText seed = list_up_to(static_cast<uint64_t>(last));
  dir.write("liste1.txt", seed.liste);
  dir.write("NN1.txt", seed.header);
  Left left;
  {
    ListFile list(ListFile::Mode::read_append, dir.store());
    Unit unit(list);
    left.count = work(list, unit);
    left.header = unit.header();
  }
  left.liste = *dir.read("liste1.txt");
  left.nn1 = *dir.read("NN1.txt");
  return left;
}

// The per-number walks over [lo, hi], from a list ending at `last`.
Left by_walks(int64_t last, int64_t lo, int64_t hi) {
  return left_by(last, [&](ListFile& list, Unit& unit) {
    return scan_range_by_walks(list, unit, lo, hi, {}).count;
  });
}

// The growth without walks, then the count by formula once the lock is
// released.
Left by_formula(int64_t last, int64_t lo, int64_t hi) {
  Left left = left_by(last, [&](ListFile& list, Unit& unit) {
    grow_as_walks_would(list, unit, lo, hi);
    return int64_t{0};
  });
  console::Console console;
  left.count = count_by_formula(console, lo, hi);
  return left;
}

struct GrowthCase {
  int64_t last;  // the list's last prime before
  int64_t lo, hi;
};

TEST(FormulaCount, GrowsTheListAndCountsAsThePerNumberWalks) {
  constexpr int64_t kLength = kPrimeGapBound + 8;
  std::vector<GrowthCase> cases = {
      {3, 1, kLength},
      {3, 5, 5 + kLength},
      {3, 4000, 4000 + kLength},
      {20011, 1, kLength},  // the list already long enough: nothing appended
  };
  // Around the squares of primes: a range ending just at R^2 (no prime in
  // [R^2, hi]: the walks reach R), or a little after it (they reach the next
  // prime).
  for (int64_t p : {1009, 1013, 9973, 31607}) {
    for (int64_t after : {-1, 0, 1, 2, 40, 300}) {
      const int64_t hi = p * p + after;
      for (int64_t last : {3, 97, 1009}) cases.push_back({last, hi - kLength, hi});
    }
  }
  std::mt19937_64 random(2013);
  for (int i = 0; i < 12; ++i) {
    const auto lo = static_cast<int64_t>(random() % 2000000000);
    const int64_t length = kLength + static_cast<int64_t>(random() % 3000);
    cases.push_back({i % 2 == 0 ? 3 : 1009, lo, lo + length});
  }
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE("list to " + std::to_string(c.last) + ", range " + std::to_string(c.lo) + ".." +
                 std::to_string(c.hi));
    EXPECT_EQ(by_formula(c.last, c.lo, c.hi), by_walks(c.last, c.lo, c.hi));
  }
}

TEST(FormulaCount, AgreesWithPrimesieveOnLargeRanges) {
  const int64_t cases[][2] = {
      {1, 10000000000},
      {1000000000000, 1000000000000 + 200000000},
      {123456789012, 123456789012 + 987654321},
      {2, 3},
      {1, 1},
  };
  console::Console console;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c[0]) + ".." + std::to_string(c[1]));
    EXPECT_EQ(count_by_formula(console, c[0], c[1]), primesieve_command::count(c[0], c[1]));
  }
}

TEST(FormulaCount, CostRuleSievesShortFarRangesAndCountsLongOnes) {
  EXPECT_FALSE(formula_is_cheaper(1, 1000));                             // short
  EXPECT_FALSE(formula_is_cheaper(1, kPrimeGapBound + 5));               // below the gap bound
  EXPECT_FALSE(formula_is_cheaper(1000000000000000, 1000000100000000));  // far, 10^8 long
  EXPECT_FALSE(formula_is_cheaper(100000000000000, 100001000000000));    // sieved in seconds
  EXPECT_TRUE(formula_is_cheaper(1, 100000000));
  EXPECT_TRUE(formula_is_cheaper(1000000000000, 1000100000000));
  EXPECT_TRUE(formula_is_cheaper(1, 1000000000000));
  EXPECT_TRUE(formula_is_cheaper(1000000000000, 3000000000000));
}

// Count-only mode by formula prints what the listing mode counts and leaves
// the same files behind.
TEST(FormulaCount, DialogueCountsAndGrowsAsTheListingDoes) {
  for (const char* range : {"1\n10000000\n", "1234567\n5000000\n", "999999\n2099999\n"}) {
    SCOPED_TRACE(range);
    dialogue::Outcome counted = dialogue::run({.input = std::string("3\n") + range + "1\n0\n"});
    dialogue::Outcome listed = dialogue::run({.input = std::string("3\n") + range + "0\n0\n"});
    const size_t at = listed.out.find(" \n \n \t  Il y a  ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(counted.out, texts::main_menu() + texts::range_questions() + listed.out.substr(at));
    EXPECT_EQ(counted.status, listed.status);
    EXPECT_EQ(counted.liste, listed.liste);
    EXPECT_EQ(counted.header, listed.header);
  }
}

// A long count (pi(10^16) takes seconds on one thread, well past the
// second of quiet before the progress line shows) reaches no safe point: SIGTERM ends the program
// at once, with the grown list saved and counted, and the progress line said that a count was
// running.
TEST(FormulaCount, SignalDuringALongCountEndsAtOnceWithTheFilesSaved) {
  ScopedTempDir dir;
  dir.write("liste1.txt", "2 3 ");
  dir.write("NN1.txt", "2 3");
  live::Run run({.directory = dir.path(),
                 .input = "3\n1\n10000000000000000\n1\n",
                 .input_stays_open = true,
                 .error_on_terminal = true});
  ASSERT_TRUE(run.wait_until(
      [&] {
        return run.err().find("comptage des nombres premiers par formule depuis") !=
               std::string::npos;
      },
      kPatience));
  run.send(SIGTERM);
  const live::Ending ending = run.finish(kPatience);
  EXPECT_EQ(ending.status, 128 + SIGTERM);
  // Ended at once, not after the count: its answer, pi(10^16), never came.
  EXPECT_EQ(run.out().find("279238341033925"), std::string::npos) << run.out();
  // The walks of [1, 10^16] reach 100000007, the first prime above 10^8.
  EXPECT_EQ(dir.read("NN1.txt"), "5761456 100000007");
  const std::string liste = dir.read("liste1.txt").value_or("");
  EXPECT_EQ(std::count(liste.begin(), liste.end(), ' '), 5761456);
  EXPECT_TRUE(liste.ends_with(" 99999989 100000007 "));
}

}  // namespace
