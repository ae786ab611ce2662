// Decimal text of the list files: parsing a number after white space, and
// formatting one. Shared by the header, the list reader and the repair.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

inline bool is_space(char c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

inline void skip_space(std::string_view text, size_t& pos) {
  while (pos < text.size() && is_space(text[pos])) ++pos;
}

// Adds digit d to value; false when the result would exceed 2^63 - 1.
inline bool push_digit(int64_t& value, int d) {
  if (value > (INT64_MAX - d) / 10) return false;
  value = value * 10 + d;
  return true;
}

// Skips white space and reads one decimal number that fits in 63 bits and
// ends at white space or at the end of the text.
inline bool parse_number(std::string_view text, size_t& pos, int64_t& value) {
  skip_space(text, pos);
  size_t start = pos;
  value = 0;
  while (pos < text.size() && is_digit(text[pos])) {
    if (!push_digit(value, text[pos] - '0')) return false;
    ++pos;
  }
  return pos > start && (pos == text.size() || is_space(text[pos]));
}

// Writes the decimal digits of a non-negative value at `out`; returns the
// number of characters (at most 20: 19 for a signed 64-bit value).
inline int write_decimal(uint64_t value, char* out) {
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  return n;
}

inline std::string format_number(int64_t value) {
  char buf[20];
  return std::string(buf, static_cast<size_t>(write_decimal(static_cast<uint64_t>(value), buf)));
}

// Reads the digits that start the eight bytes at `text` (at most eight) and
// appends them to `number`; returns how many there were. Eight bytes are
// taken in one word: the first non-digit is found with bit masks, and the
// digits are combined pairwise, then by fours, then by eights.
inline int parse_eight_digits(const char* text, uint64_t& number) {
  static_assert(std::endian::native == std::endian::little);
  uint64_t word;
  std::memcpy(&word, text, 8);
  const uint64_t non_digits = ((word + 0x4646464646464646u) | (word - 0x3030303030303030u)) &
                              0x8080808080808080u;
  const int length = non_digits == 0 ? 8 : std::countr_zero(non_digits) / 8;
  if (length == 0) return 0;
  uint64_t digits = (word - 0x3030303030303030u) << (8 * (8 - length));
  digits = (digits * 10) + (digits >> 8);
  digits = (((digits & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
            (((digits >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
           32;
  static constexpr uint64_t kPowers[] = {1,      10,      100,      1000,     10000,
                                         100000, 1000000, 10000000, 100000000};
  number = number * kPowers[length] + digits;
  return length;
}
