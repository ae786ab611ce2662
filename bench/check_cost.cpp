// The cost of checking the listed primes against the independent sieve, by
// itself: the first K primes from the reference, each compared with a
// number as the list reader does. A unit of work checks each rank it reads
// once, so this is what a workload that reads its first K primes pays for
// the check.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "primelist/reference_primes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: check_cost K\n");
    return 2;
  }
  const long long count = std::atoll(argv[1]);
  const auto start = std::chrono::steady_clock::now();
  ReferencePrimes reference;
  long long mismatches = 0;
  int64_t previous = 0;
  for (long long i = 0; i < count; ++i) {
    const int64_t prime = reference.next();
    mismatches += prime <= previous;
    previous = prime;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.4f\n", seconds);
  return mismatches == 0 ? 0 : 1;
}
