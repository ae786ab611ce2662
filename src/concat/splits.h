// The splits of a number's decimal digits into consecutive prime pieces: the
// table of the prime pieces, built with one primality test per piece, and the
// depth-first enumeration of the splits over that table with an explicit
// stack. The splits of one number and the range search both work through it.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class PieceTests;

class SplitTable {
 public:
  // Sees one split through the table; returns false to stop the enumeration.
  using SplitVisitor = std::function<bool(const SplitTable& split)>;

  // The number of decimal digits of n >= 1.
  static int digit_count(const NTL::ZZ& n);

  // Room for numbers of up to `max_digits` digits: the arrays are sized once
  // here, so a range search builds one table for all its numbers.
  explicit SplitTable(int max_digits);

  // Takes the digits of n (n >= 1, at most max_digits digits) and tests its
  // pieces in the order (start, length) = (1, 1), (1, 2), ..., (2, 1), ...,
  // keeping the prime ones. When no piece that starts at the first digit is
  // prime, no split exists and the other pieces are not tested. A piece is
  // handed over as a machine word while it fits in 64 bits. When the tests
  // keep their verdicts, the pieces that lie within the leading digits that
  // n shares with the number built before are not tested again: in a range
  // search, n + 1 mostly brings only the pieces that end at its last digit.
  void build(const NTL::ZZ& n, PieceTests& tests);
  void build(uint64_t n, PieceTests& tests);

  // The digits of the number built last.
  std::string_view number() const { return digits_; }

  // Visits the splits of the number built last in increasing lexicographic
  // order of their piece lengths, until `visit` returns false. Returns the
  // number of splits visited.
  int64_t enumerate(const SplitVisitor& visit);

  // During a visit: the number of pieces of the split, and the digits of its
  // piece h (1 is the leftmost), leading zeros included.
  int pieces() const { return k1_; }
  std::string_view piece(int h) const;

 private:
  // Length of the j-th prime piece of row r (shortest first); 0 past the last.
  int longueur(int r, int j) const { return lengths_[first_[r] + j - 1]; }
  void fill(PieceTests& tests, int kept_digits);
  void take_digits(std::string_view digits, PieceTests& tests);
  void drop();
  void backtrack();

  std::string digits_;  // chiffre: the digit at position i is digits_[i - 1]
  int n0_ = 0;          // number of digits
  // Row r of the table holds the prime pieces that start at position
  // depart_[r], rows in increasing order of start and ended by a 0 entry.
  std::vector<int> depart_;
  // The lengths of the rows one row after another, each row ended by a 0;
  // row r begins at index first_[r]. Only prime pieces take room.
  std::vector<int> first_;
  std::vector<int> lengths_;
  // For the number in the table, by start position t: how many lengths were
  // tested there (0 when none was), and the index of its row in lengths_
  // (-1 when no prime piece starts there). The next build reads them to keep
  // verdicts, and fills spare_ in place of lengths_.
  std::vector<int> tested_;
  std::vector<int> row_at_;
  std::vector<int> spare_;
  // The enumeration stack: at depth h, the piece of column colonne_[h] of row
  // ligne_[h]; k1_ pieces cover the first L_ digits.
  std::vector<int> ligne_;
  std::vector<int> colonne_;
  int k1_ = 0;
  int L_ = 0;
};
