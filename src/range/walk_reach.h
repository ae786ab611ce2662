// How far the per-number walks of a long range grow the list, found without
// walking: the count by formula must leave the list exactly as they would.
#pragma once

#include <cstdint>

// Every interval of this many consecutive integers below 2^64 holds a prime
// (the longest gap between consecutive primes there is 1550).
inline constexpr int64_t kPrimeGapBound = 1552;

// The last prime that the walks of the odd numbers of [lo, hi] from 5 on
// reach: the walk of n stops at the smallest prime factor of n or at the
// first prime above isqrt(n), whichever comes first, and the list then holds
// every prime up to it. Needs hi - max(lo, 5) >= kPrimeGapBound, so that the
// range holds a prime.
int64_t walks_reach(int64_t lo, int64_t hi);
