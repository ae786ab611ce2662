// Deterministic primality of a 64-bit number, without the list: trial by the
// primes below 40, then strong probable-prime tests with bases known to
// leave no composite below 2^64 undetected (2, 7, 61 below 2^32). The
// concatenations decide their small pieces with it, and the count by formula
// where the walks of a range end.
#pragma once

#include <cstdint>

bool is_prime_64(uint64_t n);
