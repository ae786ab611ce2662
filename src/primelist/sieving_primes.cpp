// The listed primes as a source of sieving primes, checked as they are read.
#include "primelist/sieving_primes.h"

#include "core/number_text.h"
#include "primelist/checked_reading.h"
#include "primelist/list_error.h"
#include "primelist/list_file.h"

ListedPrimes::ListedPrimes(ListFile& list, bool once) : list_(list) {
  list_.keep_start(!once);
  list_.seek(0);
}

ListedPrimes::~ListedPrimes() { list_.keep_start(true); }

bool ListedPrimes::next(int64_t& prime) { return CheckedReading(list_).next_prime(++rank_, prime); }

void sieve_with_listed_primes(SieveWindow& window, uint64_t lo, uint64_t hi, ListFile& list) {
  ListedPrimes primes(list);
  if (!window.sieve(lo, hi, primes)) {
    throw ListError{.fault = ListFault::too_short_to_sieve, .value = static_cast<int64_t>(hi)};
  }
}
