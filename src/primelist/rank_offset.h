// Where the prime of a rank lies in a canonical list: the consecutive primes
// from 2, each in decimal without leading zeros and followed by exactly one
// blank, as the program writes them. The offset follows from the rank alone
// through pi(10^d), the number of primes below 10^d, so a reader can seek to
// any rank of a list of any size.
#pragma once

#include <cstdint>

// The rank of the largest prime below 2^63: pi(2^63).
inline constexpr int64_t kLargestRank = 216289611853439384;

// Number of decimal digits of the prime of rank `rank` (1 <= rank <= the rank
// of the largest prime below 2^63).
int rank_digits(int64_t rank);
// Byte offset of the prime of rank `rank` in a canonical list (rank 1, the
// prime 2, is at 0; rank 5, the prime 11, at 8).
int64_t rank_offset(int64_t rank);
// The rank whose number or blank holds byte `offset` of a canonical list
// (offset 0 to 1: rank 1; 2 to 3: rank 2).
int64_t rank_at_offset(int64_t offset);
// Size in bytes of the canonical list of the first `count` primes.
inline int64_t canonical_size(int64_t count) { return rank_offset(count + 1); }
