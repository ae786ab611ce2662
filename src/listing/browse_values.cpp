// The browse queries by value: [2] the largest prime not above a bound, [4]
// every prime between two bounds.
#include <cstdint>

#include "listing/browse_ask.h"
#include "listing/browse_queries.h"
#include "listing/ranked_entry.h"
#include "listing/ranked_reader.h"
#include "ui/console.h"

void show_largest_below(console::Console& console, ListFile& list, Header recorded) {
  // No prime lies below 2, so the bound 1 is asked for again.
  int64_t bound = ask_within(console, "\n \n \t Majorant du nombre ? : ", 2, recorded.last);
  RankedReader reader(list, recorded.count);
  reader.go_to_last_at_most(bound);
  print_single(console.out(), reader.rank(), reader.prime());
}

void show_value_range(console::Console& console, ListFile& list, Header recorded) {
  Bounds values = ask_ordered(console,
                              "\n \n \t Minorant ? : ", "\n \n \t Majorant ? : ", recorded.last);
  RankedReader reader(list, recorded.count);
  reader.go_to_first_at_least(values.low);
  console.out() << " \n \n ";
  while (reader.prime() <= values.high) {
    print_listing_entry(console.out(), reader.rank(), reader.prime());
    if (reader.prime() == values.high) return;
    reader.advance();
  }
}
