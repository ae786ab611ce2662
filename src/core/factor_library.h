// Factorisation and primality of integers of any size. Up to 64 bits the
// program answers in microseconds by itself (factor_64.h, machine_prime.h).
// Beyond, the libraries made for it do the work in a child process
// (in_child.h), so that an interruption is acted on at once however long
// they take, and so that they never weigh on the program's own memory: the
// child loads them, the program does not. PARI (SQUFOF, Pollard's rho, ECM
// and MPQS, on one core) factorises numbers below kFlintFromDigits digits,
// FLINT (ECM and a quadratic sieve on every allowed core) the larger ones,
// each where it measured faster (bench/run.sh). Every factor given, and every
// number said prime, is proven prime by PARI's isprime (APR-CL).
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
