// Where the independent sieve starts: at 2, after a given prime, or at the
// prime of a rank that primecount finds without listing the primes before it.
#include "primelist/reference_primes.h"

#include <primecount.hpp>

#include "core/machine_prime.h"
#include "primelist/limit.h"
#include "primelist/list_error.h"

namespace {

// pi(kReferenceLimit): no rank beyond it is asked of primecount.
constexpr int64_t kLargestReferenceRank = 346'065'536'839;
// The largest prime below 2^63.
constexpr int64_t kLargestPrime = 9'223'372'036'854'775'783;

}  // namespace

ReferencePrimes::ReferencePrimes(int64_t rank) : rank_(rank - 1), last_(1) {
  if (rank > kLargestReferenceRank) beyond_limit();
  if (rank > 1) last_ = primecount::nth_prime(rank) - 1;
}

ReferencePrimes::ReferencePrimes(int64_t rank, int64_t after) : rank_(rank - 1), last_(after) {
  // No prime follows the largest one below 2^63 within the program's limit.
  if (after >= kLargestPrime) ::beyond_limit();
  if (after >= kReferenceLimit) beyond_limit();
}

int64_t ReferencePrimes::next_by_test() {
  ++by_test_;
  return static_cast<int64_t>(next_prime_64(static_cast<uint64_t>(last_) + 1));
}

int64_t ReferencePrimes::next_by_sieve() {
  if (!sieving_) {
    primes_.jump_to(static_cast<uint64_t>(last_) + 1);
    sieving_ = true;
  }
  return static_cast<int64_t>(primes_.next_prime());
}

void ReferencePrimes::beyond_limit() { throw ListError{.fault = ListFault::beyond_reference}; }
