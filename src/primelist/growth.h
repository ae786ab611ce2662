// Growing the list by many primes at a time: the primes come from the
// extension window in blocks, and their text is built by adding each gap to
// the decimal digits of the previous prime, straight into the list's
// appends. What the growth shows of them is up to its caller.
#pragma once

#include <cstddef>
#include <cstdint>

#include "primelist/header.h"

class ListFile;

// Where a growth stops: once the list holds `rank` primes, or once its last
// prime exceeds `bound`, whichever comes first.
struct GrowthGoal {
  int64_t rank = INT64_MAX;
  int64_t bound = INT64_MAX;
};

// Receives the primes a growth appended, in order and block by block: those
// of rank at most the goal's rank and value at most its bound.
class GrowthListener {
 public:
  virtual ~GrowthListener() = default;
  virtual void show(const uint64_t* primes, size_t count) = 0;
};

// Appends the primes that follow the last one of the list that `header`
// describes until `goal` is reached, keeping `header` up to date, and hands
// each block to `listener` (when there is one) once it is among the
// appends. Returns the prime that preceded the last one appended (the last
// one itself when nothing was appended). Interruptions are polled between
// blocks; the limit 2^63 - 1 throws a ListError as suivant does.
int64_t grow(ListFile& list, Header& header, GrowthGoal goal, GrowthListener* listener);
