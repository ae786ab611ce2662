// Runs of consecutive primes with a fixed difference among the recorded
// primes. A run of consecutive primes whose successive differences all equal
// d is an arithmetic progression, so the current run is kept as its first
// prime, its first rank and its length: nothing grows with the length of a
// run. The browse query [5] and the command ecarts show what this finds.
#pragma once

#include <cstdint>

class RankedReader;

struct Run {
  int64_t first_rank;
  int64_t first_prime;
  int64_t length;  // number of primes
};

// Told about each run as it is found.
class RunSink {
 public:
  virtual ~RunSink() = default;
  // `run` has just reached the minimum length; `pairs` is the number of
  // pairs with the difference met since the search began, its last pair
  // included.
  virtual void reached(const Run& run, int64_t pairs) = 0;
  // The run last reached goes on with the prime `prime` of rank `rank`.
  virtual void extended(int64_t rank, int64_t prime) = 0;
};

// The search for runs over consecutive primes handed over one by one, in
// increasing order from the first prime of the range.
class RunFinder {
 public:
  RunFinder(int64_t difference, int64_t minimum, RunSink& sink)
      : difference_(difference), minimum_(minimum), sink_(sink) {}
  // The next prime of the range, of rank `rank`.
  void take(int64_t rank, int64_t prime);

 private:
  int64_t difference_;
  int64_t minimum_;  // >= 2
  RunSink& sink_;
  Run run_{0, 0, 0};   // length 0 before the first prime
  int64_t last_ = 0;   // the prime taken last
  int64_t pairs_ = 0;  // pairs with the difference met since the search began
};

// From the prime `reader` stands on (the first at or above the lower bound)
// to `high` (at most the last recorded prime), the runs whose successive
// differences all equal `difference`, of at least `minimum` (>= 2) primes,
// told to `sink` in increasing order.
void find_runs(RankedReader& reader, int64_t high, int64_t difference, int64_t minimum,
               RunSink& sink);
