// Nconcat: the numbers of a range whose digits split into consecutive
// primes (concatenation menu [2]), or the primes of a range that split into
// at least two primes ([3]), listed with their counts of splits or counted.
#pragma once

#include <cstdint>

#include "concat/piece_tests.h"
#include "primelist/list_store.h"

// Runs one search: of every number that splits (concatenation menu [2]), or
// of the primes only (`primes_only`, [3]). The menu
// leaves the walks to the pieces that may extend the list; a walk for every
// piece is the reference it is checked and timed against. The walks of the
// pieces grow the list no further than `ceiling` (primelist/walk_end.h); the
// list reports to the store's events.
void Nconcat(bool primes_only, int64_t ceiling, const ListStore& store = ListStore(),
             PieceTesting testing = PieceTesting::walk_to_extend);
