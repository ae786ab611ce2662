// Where the independent sieve starts: at 2, after a given prime, or at the
// prime of a rank that primecount finds without listing the primes before it.
#include "primelist/reference_primes.h"

#include <primecount.hpp>

#include "primelist/limit.h"
#include "primelist/list_error.h"

namespace {

// pi(kReferenceLimit): no rank beyond it is asked of primecount.
constexpr int64_t kLargestReferenceRank = 346'065'536'839;
// The largest prime below 2^63.
constexpr int64_t kLargestPrime = 9'223'372'036'854'775'783;

}  // namespace

ReferencePrimes::ReferencePrimes(int64_t rank) : rank_(rank - 1) {
  if (rank > kLargestReferenceRank) beyond_limit();
  if (rank > 1) primes_.jump_to(static_cast<uint64_t>(primecount::nth_prime(rank)));
}

ReferencePrimes::ReferencePrimes(int64_t rank, int64_t after) : rank_(rank - 1) {
  // No prime follows the largest one below 2^63 within the program's limit.
  if (after >= kLargestPrime) ::beyond_limit();
  if (after >= kReferenceLimit) beyond_limit();
  primes_.jump_to(static_cast<uint64_t>(after) + 1);
}

void ReferencePrimes::beyond_limit() { throw ListError{.fault = ListFault::beyond_reference}; }
