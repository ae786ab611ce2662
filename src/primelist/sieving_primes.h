// The one source of sieving primes read from the list: the listed primes
// from 2 on, each checked against the independent sieve as it is read
// (ListFile::next_prime), so that no wrong number is ever used to sieve.
#pragma once

#include <cstdint>

#include "primelist/list_file.h"
#include "primelist/sieve.h"

class SievingPrimes final : public PrimeStream {
 public:
  // Moves the list's read point to its start.
  explicit SievingPrimes(ListFile& list) : list_(list) { list_.seek(0); }
  bool next(int64_t& prime) override { return list_.next_prime(++rank_, prime); }

 private:
  ListFile& list_;
  int64_t rank_ = 0;
};
