// A number kept as its decimal text, for values that grow by small steps:
// consecutive primes differ by small gaps and consecutive ranks by 1, so
// adding the step to the digits with a carry costs a digit or two, where
// converting every value from binary costs a division per digit.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/number_text.h"

class DecimalCounter {
 public:
  // Bytes that put() writes at its output, whatever the number of digits
  // (its end is at most 19 bytes further): the room an output buffer keeps
  // free wherever a number is put into it.
  static constexpr int kSlack = 20;

  explicit DecimalCounter(uint64_t value) : low_(static_cast<uint32_t>(value % 100)) {
    std::memset(text_, '0', sizeof text_);
    char digits[kDigits];
    const int n = write_decimal(value, digits);
    start_ = kDigits - n;
    std::memcpy(text_ + start_, digits, static_cast<size_t>(n));
  }

  // Adds `step` (a small number) to the value. The last two digits are
  // kept as a number too: most steps end there.
  void add(uint32_t step) {
    uint32_t low = low_ + step;
    if (low >= 100) {
      carry(low / 100);
      low %= 100;
    } else if (low >= 10 && start_ > kDigits - 2) {
      start_ = kDigits - 2;
    }
    low_ = low;
    std::memcpy(text_ + kDigits - 2, kPairs + 2 * low, 2);
  }

  // Copies the digits to `out`, which has room for kSlack bytes; returns
  // the end of the digits.
  char* put(char* out) const {
    std::memcpy(out, text_ + start_, kDigits);
    return out + (kDigits - start_);
  }

 private:
  // 2^64 - 1 has 20 digits; the digits are right-aligned in the first
  // kDigits bytes, zeros to their left, and put() copies kDigits bytes
  // from the first digit, which may read into the padding after them.
  static constexpr int kDigits = 20;
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  // Adds `hundreds` to the digits before the last two.
  void carry(uint32_t hundreds) {
    int i = kDigits - 3;
    while (hundreds != 0) {
      const uint32_t sum = static_cast<uint32_t>(text_[i] - '0') + hundreds;
      text_[i] = static_cast<char>('0' + sum % 10);
      hundreds = sum / 10;
      --i;
    }
    start_ = i + 1 < start_ ? i + 1 : start_;
    if (start_ > kDigits - 3) start_ = kDigits - 3;
  }

  char text_[2 * kDigits];
  int start_;
  uint32_t low_;  // the value of the last two digits
};
