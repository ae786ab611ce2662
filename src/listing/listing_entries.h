// The entries of a growing listing, built straight into the console's
// buffer: the rank goes up by one and the prime by its gap, both kept as
// decimal text, so no number is converted from binary. The bytes are those
// of print_listing_entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/decimal_counter.h"
#include "primelist/growth.h"
#include "ui/console.h"

class ListingEntries : public GrowthListener {
 public:
  // The listing goes on, on `out`, after the prime `last` of rank `rank`.
  ListingEntries(console::Writer& out, int64_t rank, int64_t last);

  // Prints the entries of the primes that follow, in order.
  void show(const uint64_t* primes, size_t count) override;

 private:
  char* put_entry(char* out, uint64_t prime);

  console::Writer& out_;
  DecimalCounter rank_;
  DecimalCounter prime_;
  uint64_t last_;
  int until_break_;  // entries before the next rank 100*m + 1
};
