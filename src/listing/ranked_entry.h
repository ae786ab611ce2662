// How a prime is shown with its rank. Listings (premier's extensions and the
// range queries of affiche) write entries one after another on one line and
// break before every rank 100*m + 1; a prime found alone by a browse query is
// shown on a line of its own.
#pragma once

#include <cstdint>

#include "ui/console.h"

// "   [ rank : prime ] ".
void print_entry(console::Writer& out, int64_t rank, int64_t prime);

// An entry of a listing: " \n \n \n " first when the rank is 100*m + 1.
void print_listing_entry(console::Writer& out, int64_t rank, int64_t prime);

// " \n \n \t [ rank : prime ] ": the answer of a query for one prime.
void print_single(console::Writer& out, int64_t rank, int64_t prime);
