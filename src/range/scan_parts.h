// The pieces both forms of the range scan (and the range without the list)
// are made of: the start at 2 and 3, the report of a sieved window, the
// test of one odd number by a walk over the list, and how far the sieve may
// reach without a walk.
#pragma once

#include <cstdint>

#include "primelist/header.h"
#include "range/prime_tally.h"

class ListFile;
class Unit;
class WheelWindow;

// Takes 2 and 3 when they lie in [lo, hi]; returns the first odd number from
// 5 on that the range still holds, or 0 when it holds none.
int64_t take_two_and_three(int64_t lo, int64_t hi, PrimeTally& tally);

// Hands the primes of a sieved window of the far sieve to the tally, or
// only their number in count-only mode.
void report_window(WheelWindow& window, PrimeTally& tally);

// The last number of `window` that lies in a range ending at `top`: the
// window's end is taken in unsigned numbers, since near 2^63 it may pass it.
int64_t window_top(const WheelWindow& window, int64_t top);

// Decides an odd n >= 5 with one walk over the list that `header` describes.
// Under a unit of work (`unit`, whose header `header` is) the walk may
// append primes: it commits them to the unit, and `header` follows. Without
// one (nullptr: the list read without the lock) the walk stays within the
// primes that `header` counts.
bool is_prime_by_walk(ListFile& list, Header& header, Unit* unit, int64_t n);

// The largest number whose walk cannot extend a list that ends at `last`:
// last^2 - 1, or 2^63 - 1 when last^2 does not fit. Below it, every walk
// stops at a listed prime, and its verdict is plain primality.
int64_t sieve_reach(int64_t last);
