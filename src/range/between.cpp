#include "range/between.h"

#include "primelist/growth_cost.h"
#include "primelist/peek_header.h"
#include "primelist/unit.h"
#include "range/formula_count.h"
#include "range/scan.h"
#include "range/walk_reach.h"

ScanResult primes_between(console::Console& console, std::optional<ListFile>& file, int64_t lo,
                          int64_t hi, const PrimeCallback& show,
                          const std::function<void()>& starting) {
  ListFile& list = *file;
  const int64_t reach = walks_reach(lo, hi);
  const bool by_formula = !show && formula_is_cheaper(lo, hi);
  Header seen = peek_header(list);
  if (reach <= seen.last) {
    // No walk passes the counted primes: they are read without the lock,
    // and another program may go on growing the list meanwhile.
    if (starting) starting();
    if (!by_formula) return scan_counted_range(console.progress(), list, seen, lo, hi, show);
  } else {
    Unit unit(list);
    plan_growth(list, unit.header(), GrowthGoal{INT64_MAX, reach - 1});
    if (starting) starting();
    if (!by_formula) return scan_range(console.progress(), list, unit, lo, hi, show);
    // The list is grown and saved first: the count reaches no safe point.
    grow_as_walks_would(list, unit, lo, hi);
  }
  file.reset();
  return ScanResult{count_by_formula(console, lo, hi)};
}
