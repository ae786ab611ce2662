// The range scan in its plain form: one walk over the list for every odd
// number tested, ended (and the header committed when it appended primes)
// before the next number starts; Unit::commit says when NN1.txt itself is
// rewritten. Slow, and the reference for the fast form.
#include "range/scan.h"

#include "primelist/list_file.h"
#include "primelist/unit.h"
#include "range/scan_parts.h"

ScanResult scan_range_by_walks(ListFile& list, Unit& unit, int64_t lo, int64_t hi,
                               const PrimeCallback& found) {
  PrimeTally tally(found);
  int64_t n = take_two_and_three(lo, hi, tally);
  if (n == 0) return tally.result();
  for (;; n += 2) {
    if (is_prime_by_walk(list, unit.header(), &unit, n)) tally.take(n);
    unit.refresh_header_if_due();
    if (hi - n < 2) break;
  }
  return tally.result();
}
