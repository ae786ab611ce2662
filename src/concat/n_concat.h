// Nconcat: the numbers of a range whose digits split into consecutive
// primes (concatenation menu [2]), or the primes of a range that split into
// at least two primes ([3]), listed with their counts of splits or counted.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <functional>
#include <string_view>

#include "concat/piece_tests.h"
#include "primelist/list_store.h"
#include "ui/console.h"
#include "ui/progress.h"

// Runs one search: of every number that splits (concatenation menu [2]), or
// of the primes only (`primes_only`, [3]). The menu
// leaves the walks to the pieces that may extend the list; a walk for every
// piece is the reference it is checked and timed against. The walks of the
// pieces grow the list no further than `ceiling` (primelist/walk_end.h); the
// list reports to the store's events.
void Nconcat(console::Console& console, bool primes_only, int64_t ceiling, const ListStore& store,
             PieceTesting testing = PieceTesting::walk_to_extend);

// One search over [debu, fin] (1 <= debu <= fin): of the numbers whose
// digits split into primes, or of the primes with a second split
// (`primes_only`). Each qualifying number is handed to `found` (when set)
// with its number of splits: all of them with `full_counts`, otherwise
// counted only as far as it takes to qualify.
struct ConcatSearch {
  NTL::ZZ debu;
  NTL::ZZ fin;
  bool primes_only;
  bool full_counts;
};
using ConcatFound = std::function<void(std::string_view number, int64_t splits)>;
// Returns the number of qualifying numbers. The pieces are tested through
// `walks` in the way `testing` says (null when it says without walks);
// `progress` tells how far the search has got.
int64_t search_concatenations(progress::Line& progress, const ConcatSearch& search,
                              PrimeTests* walks, PieceTesting testing, const ConcatFound& found);
