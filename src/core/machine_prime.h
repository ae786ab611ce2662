// Deterministic primality of a 64-bit number, without the list: trial by the
// primes below 40, then strong probable-prime tests with bases known to
// leave no composite below 2^64 undetected (2, 7, 61 below 2^32). The
// concatenations decide their small pieces with it, and the count by formula
// where the walks of a range end; the commands find the primes next to a
// number with it.
#pragma once

#include <cstdint>

bool is_prime_64(uint64_t n);

// The smallest prime at or above n, tried candidate by candidate as gp's
// nextprime does (about ln n of them); 0 when none lies below 2^64.
uint64_t next_prime_64(uint64_t n);
// The largest prime at or below n (n >= 2), tried the same way.
uint64_t previous_prime_64(uint64_t n);
