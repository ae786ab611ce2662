// The primes between two bounds as the menu [3] finds them, shown one by one
// or only counted; the command compter and lister go through it too.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "primelist/list_file.h"
#include "range/prime_tally.h"
#include "ui/console.h"

// The primes of [lo, hi] (1 <= lo <= hi <= 2^63 - 1), each handed to `show`
// in increasing order. With an empty `show` only their number is wanted: it
// comes from the counting formula when that is cheaper (formula_count.h),
// after the list has grown as the walks would have grown it and `file` has
// been closed, so that its buffers are gone before the library takes memory
// of its own; otherwise from one scan of the range (scan.h). When the walks
// of the range stay within the primes that NN1.txt counts, the list is read
// without its lock; otherwise it is grown under the lock, after a check that
// the growth fits (primelist/growth_cost.h: a ListError no_room when it does
// not, nothing written). `starting`, when given, is called once the range
// is known to be answered, before the first prime. The console's progress
// line tells how far the work has got.
ScanResult primes_between(console::Console& console, std::optional<ListFile>& file, int64_t lo,
                          int64_t hi, const PrimeCallback& show,
                          const std::function<void()>& starting = {});
