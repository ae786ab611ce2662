// The prime-piece table and the enumeration of splits, in memory, with a
// primality oracle in place of prem: the order in which pieces are tested,
// known splits with leading zeros, a stop asked by the visitor, and every
// number up to 20000 against a recursive reference, all with one table.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>

#include <string>
#include <vector>

#include "concat/splits.h"

namespace {

bool oracle(const NTL::ZZ& value) { return NTL::ProbPrime(value) != 0; }

// The splits of `n`, each written with one blank between pieces.
std::vector<std::string> splits_of(SplitTable& table, long n, int64_t* returned = nullptr) {
  table.build(NTL::ZZ(n), oracle);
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
  std::vector<long> tested;  // values handed to the test, in order
};

TEST(SplitTable, TestsEachPieceOnceInOrderAndStopsWhenNoPrimeStartsTheNumber) {
  const OrderCase cases[] = {
      {3137, {3, 31, 313, 3137, 1, 13, 137, 3, 37, 7}},
      {203, {2, 20, 203, 0, 3, 3}},  // 0 and 03 are pieces of the second digit
      {10, {1, 10}},                 // nothing prime starts at the first digit
      {4000, {4, 40, 400, 4000}},
      {1, {1}},
      {41, {4, 41, 1}},  // a prime at the first digit, even if only the whole
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.n);
    SplitTable table(SplitTable::digit_count(NTL::ZZ(c.n)));
    std::vector<long> tested;
    table.build(NTL::ZZ(c.n), [&tested](const NTL::ZZ& value) {
      tested.push_back(NTL::conv<long>(value));
      return oracle(value);
    });
    EXPECT_EQ(tested, c.tested);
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
    int64_t count = -1;
    EXPECT_EQ(splits_of(table, c.n, &count), c.splits);
    EXPECT_EQ(count, static_cast<int64_t>(c.splits.size()));
  }
}

TEST(SplitTable, VisitorStopsTheEnumerationAndTheNextOneStartsAfresh) {
  SplitTable table(4);
  table.build(NTL::ZZ(3137), oracle);
  for (int64_t wanted : {1, 2}) {
    int64_t seen = 0;
    EXPECT_EQ(table.enumerate([&](const SplitTable&) { return ++seen < wanted; }), wanted);
  }
  std::vector<std::string> all = {"3 13 7", "3 137", "31 3 7", "31 37", "313 7", "3137"};
  EXPECT_EQ(splits_of(table, 3137), all);
}

TEST(SplitTable, EveryNumberUpTo20000MatchesTheRecursiveReferenceWithOneTable) {
  constexpr long kTop = 20000;
  // One table for the whole range, sized for its largest number, as the
  // range search uses it: nothing of a longer number may leak into the next.
  SplitTable table(SplitTable::digit_count(NTL::ZZ(kTop)));
  for (long n = 1; n <= kTop; ++n) {
    std::vector<std::string> expected;
    reference_splits(std::to_string(n), "", expected);
    ASSERT_EQ(splits_of(table, n), expected) << n;
  }
}

TEST(SplitTable, PiecesBeyond64BitsKeepTheirExactValue) {
  // 2 followed by 2^64 + 13, itself prime: its pieces pass 2^64 and need
  // big-integer values.
  NTL::ZZ n = NTL::conv<NTL::ZZ>("218446744073709551629");
  SplitTable table(SplitTable::digit_count(n));
  table.build(n, oracle);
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
