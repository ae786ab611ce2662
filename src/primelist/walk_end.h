// How far a factorisation or a primality test grows the list. Trial division
// would take its walk to the first prime at or above some bound, wherever
// that is; the list follows it straight there with the sieve, without the
// divisions, but never past a ceiling: 2^32 unless the command line sets
// another, or the list's end when that is further.
#pragma once

#include <cstdint>

#include "primelist/header.h"

class ListFile;
class Unit;

// The ceiling when the command line sets none: the list then holds the
// 203,280,221 primes below 2^32, about 2.2 GB.
inline constexpr int64_t kDefaultCeiling = int64_t(1) << 32;

// Where the growth of one walk stopped.
struct WalkEnd {
  // False when the ceiling stopped the list before the walk's last divisor.
  bool reached = true;
  // The ceiling in force: the one asked for, or the list's end if further.
  int64_t ceiling = 0;
};

// Where the growth of one walk goes on the list described by `header`: the
// end it reaches, and the last prime the list must then hold (nothing to do
// when the list already holds it).
struct WalkPlan {
  WalkEnd end;
  int64_t target;
};
WalkPlan plan_walk_end(const Header& header, int64_t from, int64_t ceiling);

// Grows the list, under `unit` (whose header follows), as a walk whose last
// divisor is the first prime at or above `from` grows it: through that
// prime, or through the primes up to the ceiling when that prime is above
// it. `from` at INT64_MAX stands for any bound beyond the 64-bit range.
// Commits the header when primes were appended. A growth that cannot fit is
// refused first, nothing written (growth_cost.h).
WalkEnd grow_to_walk_end(ListFile& list, Unit& unit, int64_t from, int64_t ceiling);

// The largest prime at or below `ceiling` (>= 2): the last divisor a walk
// capped there may take.
int64_t last_prime_under(int64_t ceiling);
