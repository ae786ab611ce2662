// A bound of any size as a list value.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

// n (>= 0) when it fits in 63 bits; INT64_MAX, which also stands for any bound
// beyond, otherwise.
inline int64_t saturated(const NTL::ZZ& n) {
  return NTL::NumBits(n) > 63 ? INT64_MAX : NTL::to_long(n);
}
