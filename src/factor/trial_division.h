// Factorisation by trial division with the primes of a walk over the list,
// in rank order. The number may be of any size; as soon as what remains of it
// fits in 64 bits the division goes on in machine arithmetic. Kept apart from
// the dialogue so that it can be checked on its own.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <vector>

class Walk;

// A prime factor and how many times it divides the number.
struct PrimePower {
  int64_t prime;
  int64_t exponent;
};

// What trial division found: the factors it divided out and the prime left.
struct DivisionFactors {
  // The prime factors found by division, in increasing order.
  std::vector<PrimePower> powers;
  // The prime left over when the divisor passed the square root of what
  // remained; larger than every prime of `powers`, exponent 1. 0 when none.
  NTL::ZZ cofactor;
  // Only a prime number ends with nothing divided out and a cofactor.
  bool number_is_prime() const { return powers.empty() && !NTL::IsZero(cofactor); }
};

// Factorises `rest` (at least 1) with the primes that `walk` gives, 2 first.
// Each divisor is taken from the walk, which may append it to the list, and
// only then compared with the integer square root of what remains: the first
// divisor above it ends the search, so the list grows up to that prime and no
// further. `rest` is 1 on return.
DivisionFactors trial_division(NTL::ZZ& rest, Walk& walk);
