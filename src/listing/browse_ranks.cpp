// The browse queries by rank: [1] one prime, [3] a range of ranks.
#include <cstdint>

#include "listing/browse_ask.h"
#include "listing/browse_queries.h"
#include "listing/ranked_entry.h"
#include "listing/ranked_reader.h"
#include "ui/console.h"

void show_by_rank(console::Console& console, ListFile& list, Header recorded) {
  int64_t r = ask_within(console, " \n \n \t Rang du nombre ? : ", 1, recorded.count);
  // ask_within has already held r between 1 and this same count, so the rank sought is a recorded
  // one.
  RankedReader reader(list, recorded.count);
  reader.go_to_rank(r);
  print_single(console.out(), r, reader.prime());
}

void show_rank_range(console::Console& console, ListFile& list, Header recorded) {
  Bounds ranks = ask_ordered(
      console, "\n \n \t Plus petit rang ? : ", "\n \t Plus grand rang ? : ", recorded.count);
  console.out() << " \n \n ";
  RankedReader reader(list, recorded.count);
  reader.go_to_rank(ranks.low);
  for (;;) {
    print_listing_entry(console.out(), reader.rank(), reader.prime());
    // Tested after printing and before advancing, so the upper rank is shown and the reader never
    // moves past it, even when it is the last recorded. Ranks 3 to 5 print 5, 7 and 11 with two
    // advances.
    if (reader.rank() == ranks.high) return;
    reader.advance();
  }
}
