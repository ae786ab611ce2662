// Products modulo a machine word, for the primality test and the
// factorisation of 64-bit numbers.
#pragma once

#include <cstdint>

// a * b mod m, for a and b below m: 64-bit products below 2^32, 128-bit
// products above.
inline uint64_t mulmod(uint64_t a, uint64_t b, uint64_t m) {
  if (m <= UINT32_MAX) return a * b % m;  // both factors are below m < 2^32
  return static_cast<uint64_t>(static_cast<unsigned __int128>(a) * b % m);
}
