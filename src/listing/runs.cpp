#include "listing/runs.h"

#include "listing/ranked_reader.h"

void find_runs(RankedReader& reader, int64_t high, int64_t difference, int64_t minimum,
               RunSink& sink) {
  Run run{reader.rank(), reader.prime(), 1};
  int64_t pairs = 0;  // pairs with the difference met since the search began
  // The pair (p, q) of consecutive primes lies within the bounds while q does.
  while (reader.prime() < high) {
    const int64_t p = reader.prime();
    reader.advance();
    const int64_t q = reader.prime();
    if (q > high) return;
    if (q - p == difference) {
      ++run.length;
      ++pairs;
      if (run.length == minimum) sink.reached(run, pairs);
      if (run.length > minimum) sink.extended(reader.rank(), q);
    } else {
      run = Run{reader.rank(), q, 1};
    }
  }
}
