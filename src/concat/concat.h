// The concatenation menu (main menu [4]): splits of one number into primes,
// and the search over a range for every number or every prime that splits.
#pragma once

#include <cstdint>

#include "primelist/list_store.h"

// Shows the menu until the user chooses [0]. The tests of the
// pieces grow the list no further than `ceiling` (primelist/walk_end.h); the
// list reports to the store's events.
void concat(int64_t ceiling, const ListStore& store);
