// Deterministic primality of a 64-bit number, without the list: trial by the
// primes below 40, then strong probable-prime tests with bases known to
// leave no composite below 2^64 undetected (2, 7, 61 below 2^32). A piece
// that cannot extend the list gets its verdict here or from a bitmap.
#pragma once

#include <cstdint>

bool is_prime_64(uint64_t n);
