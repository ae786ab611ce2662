// The concatenation menu (main menu [4]): splits of one number into primes,
// and the search over a range for every number or every prime that splits.
#pragma once

#include <cstdint>

#include "primelist/list_store.h"
#include "ui/console.h"

// Shows the menu on `console` until the user chooses [0]. The tests of the
// pieces grow the list no further than `ceiling` (primelist/walk_end.h); the
// list reports to the store's events.
void concat(console::Console& console, int64_t ceiling, const ListStore& store);
