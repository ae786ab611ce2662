// The prime-piece table and the enumeration of splits, in memory, with a
// primality oracle in place of prem: the order in which pieces are tested,
// the pieces spared when verdicts are kept from one number to the next and
// those that 2 or 3 divide,
// known splits with leading zeros, a stop asked by the visitor, and every
// number up to 20000 against a recursive reference, all with one table.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>

#include <sstream>
#include <string>
#include <vector>

#include "concat/piece_tests.h"
#include "concat/splits.h"

namespace {

bool oracle(const NTL::ZZ& value) { return NTL::ProbPrime(value) != 0; }

// Piece tests by the oracle, which note every value they are given, and
// which spare the tests that cannot extend the list or not, as asked.
class OracleTests final : public PieceTests {
 public:
  explicit OracleTests(bool spares = true) : spares_(spares) {}
  bool is_prime(uint64_t value) override {
    return is_prime(NTL::conv<NTL::ZZ>(std::to_string(value).c_str()));
  }
  bool is_prime(const NTL::ZZ& value) override {
    tested.push_back(value);
    return oracle(value);
  }
  bool spares_tests() const override { return spares_; }

  std::vector<NTL::ZZ> tested;

 private:
  bool spares_;
};

// The splits of the number in the table, each written with one blank
// between pieces.
std::vector<std::string> splits_in(SplitTable& table, int64_t* returned = nullptr) {
  std::vector<std::string> splits;
  int64_t count = table.enumerate([&splits](const SplitTable& split) {
    std::string text;
    for (int h = 1; h <= split.pieces(); ++h) {
      if (h > 1) text += ' ';
      text += split.piece(h);
    }
    splits.push_back(text);
    return true;
  });
  if (returned != nullptr) *returned = count;
  return splits;
}

// The splits of `n`, built as a big integer.
std::vector<std::string> splits_of(SplitTable& table, long n, PieceTests& tests,
                                   int64_t* returned = nullptr) {
  table.build(NTL::ZZ(n), tests);
  return splits_in(table, returned);
}

// The reference: try every length for the first piece, shortest first, and
// split the rest the same way.
void reference_splits(const std::string& digits, const std::string& prefix,
                      std::vector<std::string>& out) {
  if (digits.empty()) {
    out.push_back(prefix);
    return;
  }
  for (size_t length = 1; length <= digits.size(); ++length) {
    std::string piece = digits.substr(0, length);
    if (!oracle(NTL::conv<NTL::ZZ>(piece.c_str()))) continue;
    reference_splits(digits.substr(length), prefix.empty() ? piece : prefix + " " + piece, out);
  }
}

struct OrderCase {
  long n;
  std::vector<long> tested;  // values handed to tests that spare nothing, in order
  std::vector<long> spared;  // the same for tests that spare what cannot extend the list
};

TEST(SplitTable, TestsEachPieceOnceInOrderAndStopsWhenNoPrimeStartsTheNumber) {
  const OrderCase cases[] = {
      {3137, {3, 31, 313, 3137, 1, 13, 137, 3, 37, 7}, {3, 31, 313, 3137, 1, 13, 137, 3, 37, 7}},
      // 0 and 03 are pieces of the second digit; 20 is even
      {203, {2, 20, 203, 0, 3, 3}, {2, 203, 0, 3, 3}},
      {10, {1, 10}, {1}},  // nothing prime starts at the first digit
      {4000, {4, 40, 400, 4000}, {}},
      {1, {1}, {1}},
      {41, {4, 41, 1}, {41, 1}},  // a prime at the first digit, even if only the whole
      {9, {9}, {}},
      {2, {2}, {2}},  // 2 and 3 are primes, not multiples to spare
      {33, {3, 33, 3}, {3, 3}},
  };
  for (const OrderCase& c : cases) {
    for (bool spares : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.n << (spares ? " sparing" : " sparing nothing"));
      SplitTable table(SplitTable::digit_count(NTL::ZZ(c.n)));
      OracleTests tests(spares);
      table.build(static_cast<uint64_t>(c.n), tests);
      const std::vector<long>& values = spares ? c.spared : c.tested;
      std::vector<NTL::ZZ> expected(values.begin(), values.end());
      EXPECT_EQ(tests.tested, expected);
    }
  }
}

struct KeptCase {
  const char* what;
  std::vector<long> numbers;  // built one after another in one table
  bool kept;
  std::vector<long> tested;  // values tested for the last number, in order
};

TEST(SplitTable, KeptVerdictsSpareOnlyThePiecesWithinTheSharedLeadingDigits) {
  const KeptCase cases[] = {
      {"the last digit moves: only the pieces that end there",
       {3136, 3137},
       true,
       {3137, 137, 37, 7}},
      {"the same, tested afresh when verdicts are not kept",
       {3136, 3137},
       false,
       {3, 31, 313, 3137, 1, 13, 137, 3, 37, 7}},
      {"a carry: everything from the changed digit on",
       {2399, 2400},
       true,
       {0, 0, 0}},  // the even pieces are spared, and so is 24 as any multiple of 3
      {"no prime at the first digit before: the rest was never tested",
       {1000, 1009},
       true,
       {1009, 0, 0, 0}},
      {"a longer number keeps the pieces of the shorter one's digits", {23, 233}, true, {233, 3}},
      {"a shorter number after a longer one", {233, 23}, true, {}},
      {"a shorter number sharing all but its last digit", {2333, 237}, true, {37, 7}},
  };
  for (const KeptCase& c : cases) {
    SCOPED_TRACE(c.what);
    SplitTable table(4);
    OracleTests tests(c.kept);
    for (long n : c.numbers) {
      tests.tested.clear();
      OracleTests fresh;
      SplitTable alone(4);
      std::vector<std::string> expected = splits_of(alone, n, fresh);
      EXPECT_EQ(splits_of(table, n, tests), expected) << n;
    }
    std::vector<NTL::ZZ> expected(c.tested.begin(), c.tested.end());
    EXPECT_EQ(tests.tested, expected);
  }
}

struct SplitsCase {
  long n;
  std::vector<std::string> splits;
};

TEST(SplitTable, SplitsComeInIncreasingOrderOfPieceLengths) {
  const SplitsCase cases[] = {
      {7, {"7"}},
      {2, {"2"}},
      {1, {}},
      {4, {}},
      {10, {}},
      {23, {"2 3", "23"}},
      {22, {"2 2"}},
      {113, {"11 3", "113"}},
      {1111, {"11 11"}},
      {203, {"2 03"}},            // a piece keeps its leading zero
      {2003, {"2 003", "2003"}},  // and an all-zero piece 0 or 00 is never prime
      {3137, {"3 13 7", "3 137", "31 3 7", "31 37", "313 7", "3137"}},
      {2357, {"2 3 5 7", "23 5 7", "2357"}},
  };
  for (const SplitsCase& c : cases) {
    SCOPED_TRACE(c.n);
    SplitTable table(SplitTable::digit_count(NTL::ZZ(c.n)));
    OracleTests tests;
    int64_t count = -1;
    EXPECT_EQ(splits_of(table, c.n, tests, &count), c.splits);
    EXPECT_EQ(count, static_cast<int64_t>(c.splits.size()));
  }
}

TEST(SplitTable, VisitorStopsTheEnumerationAndTheNextOneStartsAfresh) {
  SplitTable table(4);
  OracleTests tests;
  table.build(NTL::ZZ(3137), tests);
  for (int64_t wanted : {1, 2}) {
    int64_t seen = 0;
    EXPECT_EQ(table.enumerate([&](const SplitTable&) { return ++seen < wanted; }), wanted);
  }
  std::vector<std::string> all = {"3 13 7", "3 137", "31 3 7", "31 37", "313 7", "3137"};
  EXPECT_EQ(splits_of(table, 3137, tests), all);
}

TEST(SplitTable, EveryNumberUpTo20000MatchesTheRecursiveReferenceWithOneTable) {
  constexpr long kTop = 20000;
  for (bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "verdicts kept" : "every piece tested");
    // One table for the whole range, sized for its largest number, as the
    // range search uses it: nothing of a longer number may leak into the next.
    SplitTable table(SplitTable::digit_count(NTL::ZZ(kTop)));
    OracleTests tests(kept);
    for (long n = 1; n <= kTop; ++n) {
      std::vector<std::string> expected;
      reference_splits(std::to_string(n), "", expected);
      ASSERT_EQ(splits_of(table, n, tests), expected) << n;
    }
  }
}

struct MachineRange {
  const char* first;  // decimal, as the bounds may pass the range of long
  int numbers;
};

// A range search builds n + 1 from the digits of n with a carry: across
// carries, new digit counts and the top of the machine words, each number's
// splits and count are those of the number built alone.
TEST(SplitTable, ConsecutiveMachineWordsMatchTheSameNumbersBuiltAlone) {
  const MachineRange ranges[] = {
      {"1", 12000},
      {"9999999999999999700", 600},   // 19 digits to 20
      {"18446744073709551015", 601},  // up to 2^64 - 1
      {"1999999999999999990", 20},    // a carry through eighteen nines
  };
  for (const MachineRange& range : ranges) {
    for (bool spares : {true, false}) {
      SCOPED_TRACE(testing::Message() << range.first << (spares ? " sparing" : " sparing nothing"));
      const uint64_t first = std::stoull(range.first);
      const uint64_t last = first + static_cast<uint64_t>(range.numbers - 1);
      SplitTable table(SplitTable::digit_count(NTL::conv<NTL::ZZ>(std::to_string(last).c_str())));
      OracleTests tests(spares);
      for (uint64_t n = first;; ++n) {
        table.build(n, tests);
        ASSERT_EQ(table.number(), std::to_string(n));
        std::vector<std::string> splits = splits_in(table);
        std::vector<std::string> expected;
        reference_splits(std::to_string(n), "", expected);
        ASSERT_EQ(splits, expected) << n;
        // As in a search over primes, not every number built is counted.
        if (n % 3 != 0) {
          ASSERT_EQ(table.count(), static_cast<int64_t>(expected.size())) << n;
        }
        if (n == last) break;
      }
    }
  }
}

TEST(SplitTable, CountStopsOnlyWhereItMustVisitTheSplits) {
  OracleTests tests;
  SplitTable table(4);
  table.build(uint64_t(3137), tests);
  // Counted without visiting: the whole count whatever is enough.
  EXPECT_EQ(table.count(2), 6);
  EXPECT_EQ(table.count(), 6);
  table.build(uint64_t(4000), tests);
  EXPECT_EQ(table.count(), 0);
}

// Prime pieces of more than 64 digits, held apart from the short ones, in
// numbers whose splits are visited to be counted, and kept from one number
// to the next.
TEST(SplitTable, PiecesOfMoreThan64DigitsAreSplitsToo) {
  const std::string prime = [] {
    NTL::ZZ p;
    NTL::NextPrime(p, NTL::power_ZZ(10, 66));
    std::ostringstream text;
    text << p;
    return text.str();
  }();
  const std::string numbers[] = {"2" + prime, "2" + prime + "2", "2" + prime + "3"};
  SplitTable table(static_cast<int>(numbers[2].size()));
  OracleTests tests;
  for (const std::string& digits : numbers) {
    SCOPED_TRACE(digits);
    NTL::ZZ n = NTL::conv<NTL::ZZ>(digits.c_str());
    table.build(n, tests);
    std::vector<std::string> expected;
    reference_splits(digits, "", expected);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(splits_in(table), expected);
    EXPECT_EQ(table.count(), static_cast<int64_t>(expected.size()));
    EXPECT_EQ(table.count(1), 1);  // visited: it stops at the first
  }
}

// Numbers of 20 digits or more build their pieces digit by digit: they too
// spare the machine-word pieces that 2 or 3 divides, and only those.
TEST(SplitTable, LongNumbersSpareTheSamePieces) {
  const NTL::ZZ n = NTL::conv<NTL::ZZ>("2318446744073709551629");
  for (bool spares : {false, true}) {
    SCOPED_TRACE(spares ? "sparing" : "sparing nothing");
    SplitTable table(SplitTable::digit_count(n));
    OracleTests tests(spares);
    table.build(n, tests);
    int divisible = 0;
    for (const NTL::ZZ& value : tests.tested) {
      if (value > 3 && value < NTL::power_ZZ(2, 64) && (value % 2 == 0 || value % 3 == 0)) {
        ++divisible;
      }
    }
    EXPECT_EQ(divisible == 0, spares);
    std::vector<std::string> expected;
    reference_splits("2318446744073709551629", "", expected);
    EXPECT_EQ(splits_in(table), expected);
  }
}

TEST(SplitTable, PiecesBeyond64BitsKeepTheirExactValue) {
  // 2 followed by 2^64 + 13, itself prime: its pieces pass 2^64 and need
  // big-integer values.
  NTL::ZZ n = NTL::conv<NTL::ZZ>("218446744073709551629");
  SplitTable table(SplitTable::digit_count(n));
  OracleTests tests;
  table.build(n, tests);
  std::vector<std::string> splits;
  table.enumerate([&splits](const SplitTable& split) {
    std::string text;
    for (int h = 1; h <= split.pieces(); ++h) text += std::string(split.piece(h)) + " ";
    splits.push_back(text);
    return true;
  });
  std::vector<std::string> expected = {"2 18446744073709551629 ", "218446744073 7 09551629 ",
                                       "218446744073709551629 "};
  EXPECT_EQ(splits, expected);
}

}  // namespace
