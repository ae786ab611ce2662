// The one way the list's primes are used to sieve: streamed from its start,
// each checked against the independent sieve as it is read
// (ListFile::next_prime), so that no wrong number is ever used to sieve.
#pragma once

#include <cstdint>

#include "sieve/sieve_window.h"

class ListFile;

// The listed primes from 2 on, each checked as it is read; reading them
// moves the list's read point. Read `once`, they are not kept in the list
// reader's memory of the list's start (ListFile::keep_start).
class ListedPrimes final : public PrimeStream {
 public:
  explicit ListedPrimes(ListFile& list, bool once = false);
  ~ListedPrimes() override;
  ListedPrimes(const ListedPrimes&) = delete;
  ListedPrimes& operator=(const ListedPrimes&) = delete;
  bool next(int64_t& prime) override;

 private:
  ListFile& list_;
  int64_t rank_ = 0;
};

// Sieves [lo, hi] (as SieveWindow::sieve) with the listed primes; moves the
// list's read point. A list that ends before the square root of hi cannot
// sieve it: a ListError is thrown.
void sieve_with_listed_primes(SieveWindow& window, uint64_t lo, uint64_t hi, ListFile& list);
