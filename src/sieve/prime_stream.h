// Where a sieve reads its sieving primes: a source of the consecutive primes
// 2, 3, 5, ... in increasing order (the list file, a table in memory, an
// independent sieve).
#pragma once

#include <cstdint>

class PrimeStream {
 public:
  virtual ~PrimeStream() = default;
  // Gives the next prime; false when the source has no more.
  virtual bool next(int64_t& prime) = 0;
};
