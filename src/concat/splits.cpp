// The prime-piece table and the enumeration of its splits. The enumeration
// goes one piece deeper when a row starts right after the covered digits,
// and otherwise backtracks to the next longer piece of the deepest level.
#include "concat/splits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "base/big_decimal.h"
#include "base/signals.h"
#include "concat/piece_tests.h"

namespace {

// The value of a piece as its digits are appended: a machine word while it
// fits in 64 bits, a ZZ from the digit that would overflow it on. Only the
// twentieth digit or a later one can.
class PieceValue {
 public:
  PieceValue() = default;
  explicit PieceValue(uint64_t value) : small_(value) {}

  void append(int digit, int length) {
    if (!big_ && length >= 20 && small_ > (UINT64_MAX - digit) / 10) {
      big_ = true;
      NTL::conv(large_, static_cast<unsigned long>(small_));
    }
    if (big_) {
      // In place: the pieces are tested by the million in a range search.
      NTL::mul(large_, large_, 10);
      NTL::add(large_, large_, digit);
    } else {
      small_ = small_ * 10 + digit;
    }
  }
  bool is_prime(PieceTests& tests) const {
    return big_ ? tests.is_prime(large_) : tests.is_prime(small_);
  }

 private:
  uint64_t small_ = 0;
  bool big_ = false;
  NTL::ZZ large_;
};

// The numbers of up to 20 digits, whose kept pieces are found from prefixes.
constexpr int kPrefixDigits = 20;

// 10^k for k = 0 to 19.
constexpr auto kPowersOfTen = [] {
  std::array<uint64_t, kPrefixDigits> powers{};
  powers[0] = 1;
  for (int k = 1; k < kPrefixDigits; ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

}  // namespace

int SplitTable::digit_count(const NTL::ZZ& n) { return static_cast<int>(big_to_decimal(n).size()); }

SplitTable::SplitTable(int max_digits)
    : depart_(max_digits + 2), first_(max_digits + 2), tested_(max_digits + 2),
      row_at_(max_digits + 2), ligne_(max_digits + 2), colonne_(max_digits + 2) {
  lengths_.reserve(max_digits + 2);
  spare_.reserve(max_digits + 2);
}

void SplitTable::build(const NTL::ZZ& n, PieceTests& tests) {
  take_digits(big_to_decimal(n), tests);
}

void SplitTable::build(uint64_t n, PieceTests& tests) {
  char text[20];
  take_digits(std::string_view(text, std::to_chars(text, text + sizeof text, n).ptr - text), tests);
}

// Keeps the verdicts of the leading digits shared with the number before, when
// the tests allow it, then fills the table.
void SplitTable::take_digits(std::string_view digits, PieceTests& tests) {
  int kept = 0;
  if (tests.verdicts_kept()) {
    size_t common = std::min(digits.size(), digits_.size());
    while (kept < static_cast<int>(common) && digits[kept] == digits_[kept]) ++kept;
  }
  digits_.assign(digits);
  fill(tests, kept);
}

// Tests the pieces of digits_, except those within its first `kept_digits`
// digits, whose verdicts the table already holds, and fills the rows with
// the prime ones.
void SplitTable::fill(PieceTests& tests, int kept_digits) {
  n0_ = static_cast<int>(digits_.size());
  spare_.clear();
  // prefix[k]: the first k digits, modulo 2^64; exact for a piece's value
  // below 2^64 once the prefix before it, shifted, is taken off.
  uint64_t prefix[kPrefixDigits + 1];  // only the entries up to n0_ are read
  prefix[0] = 0;
  for (int k = 1; n0_ <= kPrefixDigits && k <= n0_; ++k) {
    prefix[k] = prefix[k - 1] * 10 + static_cast<uint64_t>(digits_[k - 1] - '0');
  }
  int rows = 0;
  for (int t = 1; t <= n0_; ++t) {
    // The lengths at t whose pieces end within the kept digits.
    const int known = std::clamp(kept_digits - t + 1, 0, tested_[t]);
    const int first = static_cast<int>(spare_.size());
    if (known > 0 && row_at_[t] >= 0) {
      for (int i = row_at_[t]; lengths_[i] != 0 && lengths_[i] <= known; ++i) {
        spare_.push_back(lengths_[i]);
      }
    }
    // The kept piece of `known` digits is where the tests begin: from the
    // prefixes when it has fewer than 20 digits, else digit by digit.
    const bool from_prefixes = n0_ <= kPrefixDigits && known < kPrefixDigits;
    PieceValue value(from_prefixes ? prefix[t - 1 + known] - prefix[t - 1] * kPowersOfTen[known]
                                   : 0);
    for (int u = from_prefixes ? known + 1 : 1; u <= n0_ - t + 1; ++u) {
      value.append(digits_[t + u - 2] - '0', u);
      if (u <= known) continue;
      signals::poll();  // a number of many digits has very many pieces
      if (value.is_prime(tests)) spare_.push_back(u);
    }
    tested_[t] = n0_ - t + 1;
    row_at_[t] = -1;
    if (static_cast<int>(spare_.size()) > first) {
      ++rows;
      depart_[rows] = t;
      first_[rows] = first;
      row_at_[t] = first;
      spare_.push_back(0);
    }
    if (t == 1 && rows == 0) {
      // No split: the other pieces are not tested.
      std::fill(tested_.begin() + 2, tested_.begin() + n0_ + 1, 0);
      break;
    }
  }
  depart_[rows + 1] = 0;
  lengths_.swap(spare_);
}

std::string_view SplitTable::piece(int h) const {
  int r = ligne_[h];
  return std::string_view(digits_).substr(depart_[r] - 1, longueur(r, colonne_[h]));
}

// Removes the deepest piece.
void SplitTable::drop() {
  L_ -= longueur(ligne_[k1_], colonne_[k1_]);
  --k1_;
}

// Drops the deepest pieces that have no longer alternative in their row,
// then replaces the deepest one left by the next longer piece of its row.
void SplitTable::backtrack() {
  while (k1_ > 0 && longueur(ligne_[k1_], colonne_[k1_] + 1) == 0) drop();
  if (k1_ == 0) return;
  int r = ligne_[k1_];
  L_ += longueur(r, colonne_[k1_] + 1) - longueur(r, colonne_[k1_]);
  ++colonne_[k1_];
}

int64_t SplitTable::enumerate(const SplitVisitor& visit) {
  int64_t found = 0;
  if (depart_[1] == 0) return found;  // no prime piece starts at the first digit
  k1_ = 1;
  ligne_[1] = 1;
  colonne_[1] = 1;
  L_ = longueur(1, 1);
  while (k1_ > 0) {
    // The splits of a long number are countless: the user may stop them.
    signals::poll();
    if (L_ == n0_) {
      ++found;
      bool go_on = visit(*this);
      // A piece that reaches the last digit has no longer alternative.
      drop();
      backtrack();
      if (!go_on) break;
      continue;
    }
    // The rows are in increasing order of start: look for the one that
    // starts just after the covered digits.
    int i = ligne_[k1_] + 1;
    while (depart_[i] != 0 && depart_[i] <= L_) ++i;
    if (depart_[i] == L_ + 1) {
      ++k1_;
      ligne_[k1_] = i;
      colonne_[k1_] = 1;
      L_ += longueur(i, 1);
    } else {
      backtrack();
    }
  }
  k1_ = 0;
  return found;
}
