// The exact integer square root of a 64-bit number, in integer arithmetic
// only. A square root taken in double precision can be one too large just
// below a perfect square above 2^53; the stop bounds of the factorisation
// and of the range scan must not be.
#pragma once

#include <cstdint>

// The largest r with r * r <= n (digit-by-digit method, two bits per step).
constexpr uint64_t isqrt(uint64_t n) {
  uint64_t root = 0;
  uint64_t bit = uint64_t(1) << 62;
  while (bit > n) bit >>= 2;
  for (; bit != 0; bit >>= 2) {
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  return root;
}
