// The offsets of the ranks of a canonical list, from the table of pi(10^d).
#include "primelist/rank_offset.h"

namespace {

// pi(10^d) for d = 0 to 19; the primes below 2^63 have at most 19 digits.
constexpr int64_t kPrimesBelowPowerOfTen[] = {
    0,                   // 10^0
    4,                   // 10^1
    25,                  // 10^2
    168,                 // 10^3
    1229,                // 10^4
    9592,                // 10^5
    78498,               // 10^6
    664579,              // 10^7
    5761455,             // 10^8
    50847534,            // 10^9
    455052511,           // 10^10
    4118054813,          // 10^11
    37607912018,         // 10^12
    346065536839,        // 10^13
    3204941750802,       // 10^14
    29844570422669,      // 10^15
    279238341033925,     // 10^16
    2623557157654233,    // 10^17
    24739954287740860,   // 10^18
    234057667276344607,  // 10^19
};
constexpr int kMaxDigits = 19;

}  // namespace

int rank_digits(int64_t rank) {
  int digits = 1;
  while (digits < kMaxDigits && rank > kPrimesBelowPowerOfTen[digits]) ++digits;
  return digits;
}

int64_t rank_offset(int64_t rank) {
  // The primes of d digits are those of ranks pi(10^(d-1)) + 1 to pi(10^d),
  // each taking d + 1 bytes.
  int64_t offset = 0;
  int digits = 1;
  for (; digits < kMaxDigits && rank > kPrimesBelowPowerOfTen[digits]; ++digits) {
    offset += (kPrimesBelowPowerOfTen[digits] - kPrimesBelowPowerOfTen[digits - 1]) * (digits + 1);
  }
  return offset + (rank - 1 - kPrimesBelowPowerOfTen[digits - 1]) * (digits + 1);
}

int64_t rank_at_offset(int64_t offset) {
  int64_t start = 0;  // offset of the first prime of `digits` digits
  int digits = 1;
  for (; digits < kMaxDigits; ++digits) {
    const int64_t block = (kPrimesBelowPowerOfTen[digits] - kPrimesBelowPowerOfTen[digits - 1]) *
                          (digits + 1);
    if (offset < start + block) break;
    start += block;
  }
  return kPrimesBelowPowerOfTen[digits - 1] + 1 + (offset - start) / (digits + 1);
}
