// Decimal text of the list files: parsing a number after white space, and
// formatting one. Shared by the header, the list reader and the repair.
#pragma once

#include <cstdint>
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
