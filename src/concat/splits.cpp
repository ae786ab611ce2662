// The prime-piece table and the enumeration of its splits. The enumeration
// goes one piece deeper when a prime piece starts right after the covered
// digits, and otherwise moves the deepest piece to the next longer prime
// piece of its start, dropping the pieces that have none.
#include "concat/splits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <string>

#include "concat/piece_tests.h"
#include "core/big_decimal.h"
#include "core/signals.h"

namespace {

// A piece above 3 that 2 or 3 divides, whose test the tests may spare.
bool spared(uint64_t value) { return value > 3 && (value % 2 == 0 || value % 3 == 0); }

// The value of a piece as its digits are appended: a machine word while it
// fits in 64 bits, a ZZ from the digit that would overflow it on. Only the
// twentieth digit or a later one can.
class PieceValue {
 public:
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
  bool spared() const { return !big_ && ::spared(small_); }

 private:
  uint64_t small_ = 0;
  bool big_ = false;
  NTL::ZZ large_;
};

// The numbers of up to 19 digits, whose pieces all fit in a machine word and
// whose kept pieces are found from prefixes.
constexpr int kPrefixDigits = 19;
// The lengths of the pieces kept in a start's bit mask.
constexpr int kMaskLengths = 64;
// A number of up to 63 digits has at most 2^62 splits (one per choice of
// cuts between its digits), which a 64-bit count holds.
constexpr int kCountedDigits = 63;

// 10^k for k = 0 to 19.
constexpr auto kPowersOfTen = [] {
  std::array<uint64_t, kPrefixDigits + 1> powers{};
  powers[0] = 1;
  for (int k = 1; k <= kPrefixDigits; ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

// The bits of the lengths 1 to `lengths`.
uint64_t lengths_up_to(int lengths) {
  return lengths >= kMaskLengths ? ~uint64_t(0) : (uint64_t(1) << lengths) - 1;
}

}  // namespace

int SplitTable::digit_count(const NTL::ZZ& n) { return static_cast<int>(big_to_decimal(n).size()); }

SplitTable::SplitTable(int max_digits)
    : prefix_(std::min(max_digits, kPrefixDigits) + 1), short_(max_digits + 2),
      tested_(max_digits + 2), ways_(max_digits + 2, 1), starts_(max_digits + 2),
      lengths_(max_digits + 2) {}

void SplitTable::build(const NTL::ZZ& n, PieceTests& tests) {
  machine_built_ = false;
  take_digits(big_to_decimal(n), tests);
}

void SplitTable::build(uint64_t n, PieceTests& tests) {
  if (!machine_built_ || n != machine_ + 1 || n == 0) {
    char text[20];
    take_digits(std::string_view(text, std::to_chars(text, text + sizeof text, n).ptr - text),
                tests);
  } else {
    // n + 1 from the digits of n: a carry through its trailing nines, or
    // one more digit when they are all nines.
    int i = length_ - 1;
    while (i >= 0 && digits_[i] == '9') digits_[i--] = '0';
    if (i >= 0) {
      ++digits_[i];
    } else {
      digits_.insert(digits_.begin(), '1');
    }
    fill(tests, std::max(i, 0));
  }
  machine_ = n;
  machine_built_ = true;
}

// Takes the digits and fills the table, the leading digits shared with the
// number before being known.
void SplitTable::take_digits(std::string_view digits, PieceTests& tests) {
  size_t common = std::min(digits.size(), digits_.size());
  int shared = 0;
  while (shared < static_cast<int>(common) && digits[shared] == digits_[shared]) ++shared;
  digits_.assign(digits);
  fill(tests, shared);
}

// Tests the pieces of digits_ in the order (start, length), except, when the
// tests spare what cannot extend the list, those within its first
// `shared_digits` digits, whose verdicts the table already holds.
void SplitTable::fill(PieceTests& tests, int shared_digits) {
  length_ = static_cast<int>(digits_.size());
  const int kept_digits = tests.spares_tests() ? shared_digits : 0;
  ways_known_ = std::min(ways_known_, kept_digits);
  bool every_row = false;
  if (length_ <= kPrefixDigits) {
    for (int k = std::min(shared_digits, prefixes_) + 1; k <= length_; ++k) {
      prefix_[k] = prefix_[k - 1] * 10 + static_cast<uint64_t>(digits_[k - 1] - '0');
    }
    prefixes_ = length_;
    long_.clear();
    every_row = kept_digits == length_ - 1 && covered_ >= kept_digits
                    ? renew_last_pieces(tests)
                    : fill_machine_rows(tests, kept_digits);
  } else {
    prefixes_ = 0;
    every_row = fill_rows(tests, kept_digits);
  }
  covered_ = every_row ? length_ : std::min(covered_, kept_digits);
}

// The lengths at t whose pieces end within the first `kept_digits` digits
// and whose verdicts the table holds.
int SplitTable::known_lengths(int t, int kept_digits) const {
  return std::clamp(kept_digits - t + 1, 0, tested_[t]);
}

// Every piece of a number of at most 19 digits is below 10^19 < 2^64: the
// kept piece at t comes from the prefixes, the longer ones by appending
// digits in a machine word.
bool SplitTable::fill_machine_rows(PieceTests& tests, int kept_digits) {
  const bool spare = tests.spares_tests();
  // The tests are virtual calls: locals keep the table's arrays in
  // registers across them.
  const int n0 = length_;
  const char* digits = digits_.data();
  const uint64_t* prefix = prefix_.data();
  uint64_t* rows = short_.data();
  int* tested = tested_.data();
  for (int t = 1; t <= n0; ++t) {
    const int known = known_lengths(t, kept_digits);
    uint64_t lengths = rows[t] & lengths_up_to(known);
    uint64_t value = prefix[t - 1 + known] - prefix[t - 1] * kPowersOfTen[known];
    for (int end = t + known; end <= n0; ++end) {
      value = value * 10 + static_cast<uint64_t>(digits[end - 1] - '0');
      if (spare && spared(value)) continue;
      if (tests.is_prime(value)) lengths |= uint64_t(1) << (end - t);
    }
    rows[t] = lengths;
    tested[t] = n0 - t + 1;
    if (t == 1 && lengths == 0) return skip_rows_after_first(kept_digits);
  }
  return true;
}

// n + 1 that changed only the last digit, after a number whose pieces all
// had their verdicts up to that digit: at each start, the piece that ends at
// the last digit is the only new one. This is the common step of a range
// search.
bool SplitTable::renew_last_pieces(PieceTests& tests) {
  const bool spare = tests.spares_tests();
  const int n0 = length_;
  const uint64_t* prefix = prefix_.data();
  uint64_t* rows = short_.data();
  int* tested = tested_.data();
  const uint64_t whole = prefix[n0];
  for (int t = 1; t <= n0; ++t) {
    const uint64_t bit = uint64_t(1) << (n0 - t);
    const uint64_t value = whole - prefix[t - 1] * kPowersOfTen[n0 - t + 1];
    uint64_t lengths = rows[t] & (bit - 1);  // nothing of a longer number before
    if (!(spare && spared(value)) && tests.is_prime(value)) lengths |= bit;
    rows[t] = lengths;
    tested[t] = n0 - t + 1;
    if (t == 1 && lengths == 0) return skip_rows_after_first(n0 - 1);
  }
  return true;
}

// The rows of a longer number, digit by digit from each start: a machine
// word while a piece fits, a ZZ beyond.
bool SplitTable::fill_rows(PieceTests& tests, int kept_digits) {
  const bool spare = tests.spares_tests();
  // The long prime pieces that end within the kept digits stay.
  std::erase_if(long_, [kept_digits](std::pair<int, int> piece) {
    return piece.first + piece.second - 1 > kept_digits;
  });
  for (int t = 1; t <= length_; ++t) {
    const int known = known_lengths(t, kept_digits);
    short_[t] &= lengths_up_to(known);
    PieceValue value;
    for (int u = 1; u <= length_ - t + 1; ++u) {
      value.append(digits_[t + u - 2] - '0', u);
      if (u <= known) continue;
      signals::poll();  // a number of many digits has very many pieces
      if ((spare && value.spared()) || !value.is_prime(tests)) continue;
      if (u <= kMaskLengths) {
        short_[t] |= uint64_t(1) << (u - 1);
      } else {
        long_.emplace_back(t, u);
      }
    }
    tested_[t] = length_ - t + 1;
    if (t == 1 && short_[1] == 0 &&
        std::none_of(long_.begin(), long_.end(), [](auto piece) { return piece.first == 1; })) {
      return skip_rows_after_first(kept_digits);
    }
  }
  std::sort(long_.begin(), long_.end());
  return true;
}

// No prime piece starts at the first digit: there is no split, and the
// pieces at the other starts are not tested. Their verdicts within the kept
// digits still hold for the next number.
bool SplitTable::skip_rows_after_first(int kept_digits) {
  for (int t = 2; t <= length_; ++t) {
    tested_[t] = known_lengths(t, kept_digits);
    short_[t] &= lengths_up_to(tested_[t]);
  }
  return false;
}

int SplitTable::next_length(int t, int after) const {
  if (after < kMaskLengths) {
    const uint64_t longer = short_[t] & ~lengths_up_to(after);
    if (longer != 0) return std::countr_zero(longer) + 1;
  }
  auto next = std::lower_bound(long_.begin(), long_.end(),
                               std::pair<int, int>(t, std::max(after, kMaskLengths) + 1));
  return next != long_.end() && next->first == t ? next->second : 0;
}

std::string_view SplitTable::piece(int h) const {
  return std::string_view(digits_).substr(starts_[h] - 1, lengths_[h]);
}

// Adds the piece of `length` digits at position t.
void SplitTable::push(int t, int length) {
  ++depth_;
  starts_[depth_] = t;
  lengths_[depth_] = length;
  stacked_digits_ += length;
}

// Removes the deepest piece.
void SplitTable::drop() {
  stacked_digits_ -= lengths_[depth_];
  --depth_;
}

// Drops the deepest pieces that have no longer prime alternative at their
// start, then replaces the deepest one left by the next longer one.
void SplitTable::advance() {
  while (depth_ > 0) {
    const int longer = next_length(starts_[depth_], lengths_[depth_]);
    if (longer != 0) {
      stacked_digits_ += longer - lengths_[depth_];
      lengths_[depth_] = longer;
      return;
    }
    drop();
  }
}

int64_t SplitTable::enumerate(const SplitVisitor& visit) {
  int64_t found = 0;
  depth_ = 0;
  stacked_digits_ = 0;
  const int first = next_length(1, 0);
  if (first == 0) return found;  // no prime piece starts at the first digit
  push(1, first);
  while (depth_ > 0) {
    // The splits of a long number are countless: the user may stop them.
    signals::poll();
    if (stacked_digits_ == length_) {
      ++found;
      bool go_on = visit(*this);
      advance();
      if (!go_on) break;
      continue;
    }
    const int next = next_length(stacked_digits_ + 1, 0);
    if (next != 0) {
      push(stacked_digits_ + 1, next);
    } else {
      advance();
    }
  }
  depth_ = 0;
  return found;
}

int64_t SplitTable::count(int64_t enough) {
  if (length_ > kCountedDigits) {
    int64_t seen = 0;
    return enumerate([&seen, enough](const SplitTable&) { return ++seen < enough; });
  }
  if (short_[1] == 0) return 0;  // no prime piece starts at the first digit
  // A split of the first e digits is a split of the first s - 1 digits
  // followed by a prime piece from s to e. The counts within the digits
  // whose verdicts were kept still hold: n + 1 mostly counts only the
  // splits that end at its last digit.
  for (int e = ways_known_ + 1; e <= length_; ++e) {
    int64_t ways = 0;
    for (int s = 1; s <= e; ++s) {
      if ((short_[s] >> (e - s) & 1) != 0) ways += ways_[s - 1];
    }
    ways_[e] = ways;
  }
  ways_known_ = length_;
  return ways_[length_];
}
