/*
 * Finds runs in one pass: find_runs hands each prime up to the bound to RunFinder::take, which
 * compares it with the one before and tells the sink.
 */
#include "listing/runs.h"

#include "listing/ranked_reader.h"

void RunFinder::take(int64_t rank, int64_t prime) {
  const bool follows = run_.length > 0 && prime - last_ == difference_;
  last_ = prime;
  if (follows) {
    ++run_.length;
    ++pairs_;
    if (run_.length == minimum_) sink_.reached(run_, pairs_);
    if (run_.length > minimum_) sink_.extended(rank, prime);
    return;
  }
  // The prime that breaks a run may begin the next: with difference 2, the run 3, 5, 7 ends at 11,
  // which starts 11, 13.
  run_ = Run{rank, prime, 1};
}

void find_runs(RankedReader& reader, int64_t high, int64_t difference, int64_t minimum,
               RunSink& sink) {
  RunFinder finder(difference, minimum, sink);
  if (reader.prime() > high) return;
  finder.take(reader.rank(), reader.prime());
  // The pair (p, q) of consecutive primes lies within the bounds while q does.
  while (reader.prime() < high) {
    reader.advance();
    if (reader.prime() > high) return;
    finder.take(reader.rank(), reader.prime());
  }
}
