// concatN: the splits of one number's digits into consecutive primes, shown
// one after another with their count (concatenation menu [1]).
#pragma once

#include <cstdint>

#include "concat/piece_tests.h"
#include "concat/splits.h"
#include "primelist/list_store.h"
#include "ui/console.h"

// Asks on `console` for numbers and shows their splits until the user declines.
// The piece tests are those of Nconcat, and so are `ceiling` and `store`.
void concatN(console::Console& console, int64_t ceiling, const ListStore& store,
             PieceTesting testing = PieceTesting::walk_to_extend);

// Hands each split of n's digits into primes (n >= 1) to `visit`, its pieces
// tested by `tests`; returns the number of splits visited.
int64_t each_split(const NTL::ZZ& n, PieceTests& tests, const SplitTable::SplitVisitor& visit);
