// The listed primes as a source of sieving primes, checked as they are read.
#include "primelist/sieving_primes.h"

#include "core/number_text.h"
#include "primelist/list_error.h"
#include "primelist/list_file.h"

namespace {

class SievingPrimes final : public PrimeStream {
 public:
  explicit SievingPrimes(ListFile& list) : list_(list) { list_.seek(0); }
  bool next(int64_t& prime) override { return list_.next_prime(++rank_, prime); }

 private:
  ListFile& list_;
  int64_t rank_ = 0;
};

}  // namespace

void sieve_with_listed_primes(SieveWindow& window, uint64_t lo, uint64_t hi, ListFile& list) {
  SievingPrimes primes(list);
  if (!window.sieve(lo, hi, primes)) {
    throw ListError{.fault = ListFault::too_short_to_sieve, .value = static_cast<int64_t>(hi)};
  }
}
