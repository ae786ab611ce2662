// The remainder of a 64-bit number by a trial divisor, by the cheapest
// division that gives it: trial division spends nearly all its time here.
// A 32-bit division costs about a third of a 64-bit one on these machines.
#pragma once

#include <cstdint>

inline uint64_t remainder(uint64_t a, uint64_t b) {
  if (b > UINT32_MAX) return a % b;
  const auto divisor = static_cast<uint32_t>(b);
  if (a <= UINT32_MAX) return static_cast<uint32_t>(a) % divisor;
#if defined(__x86_64__)
  // Two 32-bit divisions: the high half first, then the 64-bit dividend
  // (high remainder : low half), whose quotient fits in 32 bits since the
  // high remainder is below the divisor.
  uint32_t high = static_cast<uint32_t>(a >> 32) % divisor;
  uint32_t quotient, rest;
  __asm__("divl %4"
          : "=a"(quotient), "=d"(rest)
          : "a"(static_cast<uint32_t>(a)), "d"(high), "rm"(divisor));
  return rest;
#else
  return a % b;
#endif
}
