#include "factor/factorise.h"

#include <string>

#include "core/big_decimal.h"
#include "core/saturated.h"
#include "factor/walk_bound.h"
#include "primelist/list_file.h"
#include "primelist/peek_header.h"
#include "primelist/unit.h"
#include "ui/console.h"
#include "ui/progress.h"

std::vector<BigPrimePower> search_factors(console::Console& console, const NTL::ZZ& n,
                                          FactorLibraries* libraries) {
  // What was printed shows before a search that may be long; up to 64 bits
  // it takes microseconds, and a run of numbers keeps its output buffered.
  if (NTL::NumBits(n) > 64) console.out().flush();
  progress::FactorSearch shown(console.progress(), static_cast<long>(big_to_decimal(n).size()));
  return libraries ? libraries->factor_completely(n) : factor_completely(n);
}

Factorisation factorise(console::Console& console, ListFile& list, const NTL::ZZ& n,
                        int64_t ceiling, FactorLibraries* libraries) {
  Factorisation done;
  done.factors = search_factors(console, n, libraries);
  done.bound = trial_division_bound(done.factors);
  const int64_t from = saturated(done.bound);
  // The list only grows: when it already holds the walk's reach, as it
  // mostly does for a run of small numbers, nothing needs the lock.
  const Header seen = peek_header(list);
  const WalkPlan plan = plan_walk_end(seen, from, ceiling);
  if (plan.target <= seen.last) {
    done.end = plan.end;
    return done;
  }
  Unit unit(list);
  done.end = grow_to_walk_end(list, unit, from, ceiling);
  return done;
}

void tell_ceiling(console::Console& console, const Factorisation& done) {
  if (done.end.reached) return;
  console.out().flush();
  console.tell("\nLa liste s'arrete au plafond de " + std::to_string(done.end.ceiling) +
               " : la division par essais l'aurait prolongee jusqu'au premier nombre premier "
               "superieur ou egal a " +
               big_to_decimal(done.bound) + ".");
}
