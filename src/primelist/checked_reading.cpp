// The reading of the list's primes by rank, each compared once per unit of
// work with the independent sieve.
#include "primelist/checked_reading.h"

#include "primelist/list_error.h"

bool CheckedReading::next_prime(int64_t rank, int64_t& prime) {
  if (rank <= checks_.reference->rank()) return list_.next(prime);  // checked earlier in this unit
  const int64_t start = list_.tell();
  if (!list_.next(prime)) return false;
  const int64_t expected = checks_.reference->next();
  if (prime != expected) prime = mend(start, rank, prime, expected);
  checks_.end = list_.tell();
  checks_.last = prime;
  return true;
}

int64_t CheckedReading::next_listed_prime(int64_t rank) {
  int64_t prime;
  if (!next_prime(rank, prime)) list_.damaged();
  return prime;
}

int64_t CheckedReading::mend(int64_t start, int64_t rank, int64_t value, int64_t expected) {
  if (!list_.canonical()) wrong_number(list_.tell(), value, rank, expected);
  // A blank lost before the number joins it to the one before: the healing
  // starts there.
  list_.heal_from(rank - 1);
  list_.seek(start);
  value = list_.next_listed();
  if (value != expected) wrong_number(list_.tell(), value, rank, expected);
  return value;
}

void CheckedReading::check_through(int64_t value) {
  list_.seek(checks_.end);
  while (checks_.last <= value) {
    int64_t prime = 0;
    const bool read = list_.next_found(prime) == ListReader::Read::number;
    if (!read || prime != checks_.reference->peek()) return;
    checks_.reference->next();
    checks_.end = list_.tell();
    checks_.last = prime;
  }
}

std::string_view CheckedReading::checked_start() const { return list_.reader_.prefix(checks_.end); }

void CheckedReading::wrong_number(int64_t offset, int64_t value, int64_t rank, int64_t expected) {
  throw ListError{.fault = ListFault::misplaced_number,
                  .value = value,
                  .offset = offset,
                  .rank = rank,
                  .expected = expected};
}
