// concatN: the splits of one number's digits into consecutive primes, shown
// one after another with their count (concatenation menu [1]).
#pragma once

#include <cstdint>

#include "concat/piece_tests.h"
#include "primelist/list_store.h"

// Asks for numbers and shows their splits until the user declines.
// The piece tests are those of Nconcat, and so are `ceiling` and `store`.
void concatN(int64_t ceiling, const ListStore& store = ListStore(),
             PieceTesting testing = PieceTesting::walk_to_extend);
