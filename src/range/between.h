// The primes between two bounds as the menu [3] finds them, shown one by one
// or only counted; the command compter and lister go through it too.
#pragma once

#include <cstdint>
#include <optional>

#include "primelist/list_file.h"
#include "range/prime_tally.h"

// The primes of [lo, hi] (1 <= lo <= hi <= 2^63 - 1), each handed to `show`
// in increasing order. With an empty `show` only their number is wanted: it
// comes from the counting formula when that is cheaper (formula_count.h),
// after the list has grown as the walks would have grown it and `file` has
// been closed, so that its buffers are gone before the library takes memory
// of its own; otherwise from one scan of the range under the list's lock
// (scan.h).
ScanResult primes_between(std::optional<ListFile>& file, int64_t lo, int64_t hi,
                          const PrimeCallback& show);
