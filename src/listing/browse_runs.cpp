// Browse query [5]: runs of consecutive primes with a fixed difference. A run
// of consecutive primes whose successive differences all equal d is an
// arithmetic progression, so the current run is kept as its first prime, its
// first rank and its length: nothing grows with the length of a run.
#include <cstdint>

#include "listing/browse_ask.h"
#include "listing/browse_queries.h"
#include "listing/ranked_entry.h"
#include "listing/ranked_reader.h"
#include "ui/console.h"

namespace {

struct Run {
  int64_t first_rank;
  int64_t first_prime;
  int64_t length;  // number of primes
};

// The line of a run that has just reached the minimum length: the ordinal of
// its first pair among the `pairs` met so far, then its primes.
void print_run(const Run& run, int64_t difference, int64_t pairs) {
  console::out() << " \n    " << pairs - run.length + 2 << "  :  ";
  for (int64_t i = 0; i < run.length; ++i) {
    print_entry(run.first_rank + i, run.first_prime + i * difference);
  }
}

}  // namespace

void show_runs(ListFile& list, Header recorded) {
  Bounds values = ask_ordered("\n \n \t Minorant ? : ", "\n \n \t Majorant ? : ", recorded.last);
  int64_t difference = ask_within(
      "\n \n \t Difference entre les nombres premiers consecutifs cherches ? : ", 1, INT64_MAX);
  int64_t minimum = ask_within(
      " \n \n \t Minimum de nombres premiers consecutifs pour que l'affichage ait lieu ? : ", 2,
      INT64_MAX);
  RankedReader reader(list, recorded.count);
  reader.go_to_first_at_least(values.low);
  console::out() << " \n \n "
                 << " \n \n ";
  Run run{reader.rank(), reader.prime(), 1};
  int64_t pairs = 0;  // pairs with the difference met since the search began
  // The pair (p, q) of consecutive primes lies within the bounds while q does.
  while (reader.prime() < values.high) {
    int64_t p = reader.prime();
    reader.advance();
    int64_t q = reader.prime();
    if (q > values.high) return;
    if (q - p == difference) {
      ++run.length;
      ++pairs;
      if (run.length == minimum) print_run(run, difference, pairs);
      if (run.length > minimum) print_entry(reader.rank(), q);
    } else {
      run = Run{reader.rank(), q, 1};
    }
  }
}
