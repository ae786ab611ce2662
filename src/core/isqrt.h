// The exact integer square root of a 64-bit number. A square root taken in
// double precision can be one too large just below a perfect square above
// 2^53, and the stop bounds of trial division must not be: the hardware
// root is only the first guess, corrected in integer arithmetic.
#pragma once

#include <cmath>
#include <cstdint>

// The largest r with r * r <= n.
inline uint64_t isqrt(uint64_t n) {
  uint64_t root = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
  // The guess is within one of the root; 2^32 - 1 is the largest root of a
  // 64-bit number, and its square the largest square that fits.
  if (root > UINT32_MAX) root = UINT32_MAX;
  while (root * root > n) --root;
  while (root < UINT32_MAX && (root + 1) * (root + 1) <= n) ++root;
  return root;
}
