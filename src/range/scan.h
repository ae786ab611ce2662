// The scan of a range for primes, in two forms with one contract: the plain
// form decides every odd number from 5 on with a walk of its own; the fast
// form sieves, window by window, every stretch that the list already covers
// and walks only where a walk may extend the list. Both print the same primes
// and leave the same list behind, header rewrites included.
#pragma once

#include <cstdint>

#include "primelist/header.h"
#include "range/prime_tally.h"
#include "ui/progress.h"

class ListFile;
class Unit;

// Finds the primes of [lo, hi], bounds included (1 <= lo <= hi <= 2^63 - 1),
// under `unit`, the unit of work on `list`: the unit's header follows every
// test that appended primes, and the unit rewrites NN1.txt in time. The
// running number never passes hi, so hi = 2^63 - 1 ends the scan after
// testing 2^63 - 1 itself. `progress` tells how far the scan has got.
ScanResult scan_range(progress::Line& progress, ListFile& list, Unit& unit, int64_t lo, int64_t hi,
                      const PrimeCallback& found);

// The same scan of a range whose walks all stop within the primes that
// `header` counts (walk_reach.h), the list read without the lock: no test
// appends a prime.
ScanResult scan_counted_range(progress::Line& progress, ListFile& list, Header header, int64_t lo,
                              int64_t hi, const PrimeCallback& found);

// The same scan as scan_range with one walk per odd number: the reference
// that scan_range is checked against.
ScanResult scan_range_by_walks(ListFile& list, Unit& unit, int64_t lo, int64_t hi,
                               const PrimeCallback& found);
