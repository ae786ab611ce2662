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
#include <utility>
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
  // spare what cannot extend the list, the pieces that lie within the
  // leading digits that n shares with the number built before are not tested
  // again (in a range search, n + 1 mostly brings only the pieces that end
  // at its last digit), nor is a piece above 3 that 2 or 3 divides.
  void build(const NTL::ZZ& n, PieceTests& tests);
  void build(uint64_t n, PieceTests& tests);

  // The digits of the number built last.
  std::string_view number() const { return digits_; }

  // Visits the splits of the number built last in increasing lexicographic
  // order of their piece lengths, until `visit` returns false. Returns the
  // number of splits visited.
  int64_t enumerate(const SplitVisitor& visit);

  // The number of splits of the number built last, or any number from
  // `enough` up when it has at least that many. Counted without visiting
  // the splits while the count surely fits in 64 bits; a longer number's
  // splits are enumerated, up to `enough`.
  int64_t count(int64_t enough = INT64_MAX);

  // During a visit: the number of pieces of the split, and the digits of its
  // piece h (1 is the leftmost), leading zeros included.
  int pieces() const { return depth_; }
  std::string_view piece(int h) const;

 private:
  // The shortest prime piece that starts at position t and is longer than
  // `after` digits; 0 when there is none.
  int next_length(int t, int after) const;
  void take_digits(std::string_view digits, PieceTests& tests);
  void fill(PieceTests& tests, int shared_digits);
  int known_lengths(int t, int kept_digits) const;
  // Each returns whether every start was tested, false when no prime piece
  // starts at the first digit.
  bool fill_machine_rows(PieceTests& tests, int kept_digits);
  bool renew_last_pieces(PieceTests& tests);
  bool fill_rows(PieceTests& tests, int kept_digits);
  bool skip_rows_after_first(int kept_digits);
  void push(int t, int length);
  void drop();
  void advance();

  std::string digits_;  // the digit at position i is digits_[i - 1]
  int length_ = 0;      // number of digits
  // The number built last, when it was built as a machine word: the next
  // one, n + 1, takes its digits by a carry instead of a conversion.
  uint64_t machine_ = 0;
  bool machine_built_ = false;
  // prefix_[k]: the value of the first k digits, for numbers of up to 19
  // digits; its first prefixes_ entries after the first hold for
  // the number in the table.
  std::vector<uint64_t> prefix_;
  int prefixes_ = 0;
  // The prime pieces by start position t: bit u - 1 of short_[t] is set when
  // the piece of u <= 64 digits at t is prime; the longer prime pieces are
  // listed in long_ as (start, length), in increasing order.
  // Memory follows the digit count and the long prime pieces found, never
  // the square of the digit count.
  std::vector<uint64_t> short_;
  std::vector<std::pair<int, int>> long_;
  // tested_[t]: the lengths 1 to tested_[t] at position t have their
  // verdicts in the table for the number in it (all of them unless no prime
  // piece starts at the first digit); the next build keeps those that end
  // within the digits it shares.
  std::vector<int> tested_;
  // Every piece within the first covered_ digits of the number in the table
  // has its verdict there.
  int covered_ = 0;
  // ways_[e]: the number of splits of the first e digits (ways_[0] = 1),
  // known for e up to ways_known_.
  std::vector<int64_t> ways_;
  int ways_known_ = 0;
  // The enumeration stack: at depth h, the piece of lengths_[h] digits that
  // starts at position starts_[h]; depth_ pieces cover the first
  // stacked_digits_ digits.
  std::vector<int> starts_;
  std::vector<int> lengths_;
  int depth_ = 0;
  int stacked_digits_ = 0;
};
