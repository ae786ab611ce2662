// The count of the primes of a range by a prime-counting formula, pi(hi) -
// pi(lo - 1), the cost rule that prefers it to sieving the range, and the
// prime of a rank by the same library.
#pragma once

#include <cstdint>

#include "ui/console.h"

class ListFile;
class Unit;

// Whether counting [lo, hi] by formula costs less than sieving it: true for
// long ranges, false for a short range far from zero.
bool formula_is_cheaper(int64_t lo, int64_t hi);

// Grows the list under `unit` exactly as the per-number walks of [lo, hi]
// would (the same primes appended, the same final header) without walking;
// needs a range for which formula_is_cheaper holds. The unit's header
// follows.
void grow_as_walks_would(ListFile& list, Unit& unit, int64_t lo, int64_t hi);

// The number of primes in [lo, hi], computed by the library: in the
// program's own process when the cost rule expects a few tens of
// milliseconds, otherwise in a child process, which an interruption ends and
// acts on as at any safe point (the list files must already be saved); the
// console's progress line then tells the time the cost rule expects and the
// time spent so far.
int64_t count_by_formula(console::Console& console, int64_t lo, int64_t hi);

// The prime of rank `rank` (1 to pi(2^63 - 1)), by the library's n-th prime,
// computed as count_by_formula computes its count.
int64_t nth_prime_by_formula(console::Console& console, int64_t rank);
