// One factorisation with its list bookkeeping: the factors come from the
// library (core/factor_library.h), then the list grows under the lock as
// trial division's walk over the number would have grown it, up to the
// ceiling. The menu [1] and the command facteurs both go through it.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <vector>

#include "core/factor_library.h"
#include "primelist/walk_end.h"
#include "ui/console.h"

class ListFile;

struct Factorisation {
  std::vector<BigPrimePower> factors;  // increasing; none for 1
  NTL::ZZ bound;                       // where the walk would take its last divisor
  WalkEnd end;                         // how far the list followed it
};

// The prime factors of n >= 1 from the library, the list left alone (the
// console's progress line tells the search): in a child process started for
// it, or where `libraries` says (core/factor_library.h).
std::vector<BigPrimePower> search_factors(console::Console& console, const NTL::ZZ& n,
                                          FactorLibraries* libraries = nullptr);

// Factorises n >= 1 as search_factors does, without holding the list, then
// grows `list` in a unit of work of its own.
Factorisation factorise(console::Console& console, ListFile& list, const NTL::ZZ& n,
                        int64_t ceiling, FactorLibraries* libraries = nullptr);

// Said at a terminal, on a line of its own, when the ceiling held the list
// back from where the walk would have taken it.
void tell_ceiling(console::Console& console, const Factorisation& done);
