// The primes between two bounds without the list, for the commands that
// must not grow it: the far sieve takes its sieving primes from the
// independent sieve (primelist/reference_primes.h), and a count that the
// cost rule prefers by formula comes from the formula. Nothing is read from
// the list files, nor written to them.
#pragma once

#include <cstdint>

#include "range/prime_tally.h"
#include "ui/console.h"

// The primes of [lo, hi] (1 <= lo <= hi <= 2^63 - 1), each handed to `show`
// in increasing order; with an empty `show`, only their number. The
// console's progress line tells how far the work has got.
ScanResult primes_without_list(console::Console& console, int64_t lo, int64_t hi,
                               const PrimeCallback& show);
