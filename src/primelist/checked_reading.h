// The checked reading of liste1.txt: the prime of each rank, read in order
// from the list's start and compared once per unit of work with an
// independent sieve (reference_primes.h), a wrong one mended in place. Only
// primes read this way may be used to sieve. It reads through a list file
// (list_file.h), which keeps what was checked (prime_checks.h) for every
// reading of it and forgets it after a repair.
#pragma once

#include <cstdint>
#include <string_view>

#include "primelist/list_file.h"

class CheckedReading {
 public:
  explicit CheckedReading(ListFile& list) : list_(list), checks_(list.checks_) {}

  // Reads the next number as the prime of rank `rank`, for a pass that reads
  // the list in order from offset 0 (rank 1) and asks for every rank in
  // turn. A number beyond those already checked in this unit is compared
  // with the independent sieve: a wrong one is healed in a list of canonical
  // layout, and throws a ListError otherwise, naming its offset. False at
  // the end of the file.
  bool next_prime(int64_t rank, int64_t& prime);
  // Like next_prime(), where the header promises that a prime follows.
  int64_t next_listed_prime(int64_t rank);
  // Checks the listed primes in order, from the last one checked, up to the
  // first one above `value`, so that checked_start() holds them; moves the
  // read point. It stops quietly at the end of the file or at a number that
  // is not right: the reading that needs that number meets it as always.
  void check_through(int64_t value);
  // The number read from `start`, at rank `rank`, is `value` where the
  // independent sieve puts `expected`. In a list of canonical layout the
  // damage is healed (heal.h) and the number read again from `start`;
  // otherwise, or when that reading is still wrong, a ListError names the
  // number and its offset. Returns `expected`.
  int64_t mend(int64_t start, int64_t rank, int64_t value, int64_t expected);
  // The first bytes of the file as far as the checks reached; they stay as
  // they are until a healing makes the reader forget them.
  std::string_view checked_start() const;

 private:
  [[noreturn]] void wrong_number(int64_t offset, int64_t value, int64_t rank, int64_t expected);

  ListFile& list_;
  PrimeChecks& checks_;
};
