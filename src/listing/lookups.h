// One prime found by its rank or its value, as the listing answers it: from
// the recorded primes (the browsing of [*]) when the question lies within the
// list, after growing the list (the =K and =-K commands of [2]) when it lies
// beyond; and the primes of a range with their ranks, or its runs with a
// fixed difference, from the recorded primes once the list reaches the
// range's end; or from the recorded primes alone, the list neither locked
// nor grown. The shell's commands premier, rang, precedent, suivant,
// lister --rangs and ecarts.
#pragma once

#include <cstdint>
#include <functional>

#include "listing/runs.h"
#include "primelist/list_store.h"

struct RankedPrime {
  int64_t rank;
  int64_t prime;
};

// The prime of rank `rank` (at least 1).
RankedPrime prime_of_rank(const ListStore& store, int64_t rank);
// The largest prime at or below `bound` (at least 2).
RankedPrime last_prime_at_most(const ListStore& store, int64_t bound);
// The smallest prime at or above `bound` (at least 1).
RankedPrime first_prime_at_least(const ListStore& store, int64_t bound);

// Grows the list, when its last prime is below `value`, as premier's command
// =-value does: through the first prime above the value. Every growth here
// is refused first when it cannot fit (primelist/growth_cost.h). The queries over
// recorded primes then cover every prime up to it. Returns the number of
// recorded primes.
int64_t list_through(const ListStore& store, int64_t value);

// Every prime of [low, high] (1 <= low <= high) with its rank, in increasing
// order, the list grown through `high` first.
void each_ranked_prime(const ListStore& store, int64_t low, int64_t high,
                       const std::function<void(int64_t rank, int64_t prime)>& visit);

// The runs of find_runs (runs.h) among the primes of [low, high], the list
// grown through `high` first.
void runs_between(const ListStore& store, int64_t low, int64_t high, int64_t difference,
                  int64_t minimum, RunSink& sink);

// The same lookups among the first `count` recorded primes, which must hold
// the answer (the rank at most `count`, the bounds at most the prime of rank
// `count`): the list is only read, neither locked nor grown, and may be
// growing meanwhile.
RankedPrime recorded_prime_of_rank(const ListStore& store, int64_t count, int64_t rank);
RankedPrime recorded_last_at_most(const ListStore& store, int64_t count, int64_t bound);
RankedPrime recorded_first_at_least(const ListStore& store, int64_t count, int64_t bound);
void each_recorded_prime(const ListStore& store, int64_t count, int64_t low, int64_t high,
                         const std::function<void(int64_t rank, int64_t prime)>& visit);
void recorded_runs(const ListStore& store, int64_t count, int64_t low, int64_t high,
                   int64_t difference, int64_t minimum, RunSink& sink);
