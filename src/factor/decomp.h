// decomp, choice [1] of the main menu: factorisation of positive integers of
// any size into prime powers, one number after another until the user stops.
#pragma once

#include <cstdint>

#include "primelist/list_store.h"
#include "ui/console.h"

// Asks on `console` for N, prints its decomposition (or that it is prime), grows the list
// as trial division's walk over N would, up to `ceiling`
// (primelist/walk_end.h), and asks whether to go on, until the user answers
// 0. The list reports to the store's events.
void decomp(console::Console& console, int64_t ceiling, const ListStore& store);
