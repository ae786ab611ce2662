#include "range/between.h"

#include "primelist/unit.h"
#include "range/formula_count.h"
#include "range/scan.h"

ScanResult primes_between(std::optional<ListFile>& file, int64_t lo, int64_t hi,
                          const PrimeCallback& show) {
  ListFile& list = *file;
  if (!show && formula_is_cheaper(lo, hi)) {
    {
      // The list is grown and saved first: the count reaches no safe point.
      Unit unit(list);
      grow_as_walks_would(list, unit.header(), lo, hi);
    }
    file.reset();
    return ScanResult{count_by_formula(lo, hi)};
  }
  Unit unit(list);
  return scan_range(list, unit.header(), lo, hi, show);
}
