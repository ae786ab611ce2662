// Factorisation and primality of integers of any size, by the libraries made
// for them: FLINT (ECM and a quadratic sieve on every allowed core) and PARI
// (SQUFOF, Pollard's rho, ECM and MPQS on one core), each where it measured
// faster. Every factor given is proven prime. A number above 64 bits is
// worked on in a child process (in_child.h), so an interruption is acted on
// at once however long the library takes.
#pragma once

#include <NTL/ZZ.h>

#include <vector>

struct BigPrimePower {
  NTL::ZZ prime;
  long exponent;
};

// The prime factors of n >= 1 with their exponents, in increasing order;
// none for 1.
std::vector<BigPrimePower> factor_completely(const NTL::ZZ& n);

// Whether n is prime, proven (0 and 1 are not).
bool proven_prime(const NTL::ZZ& n);
