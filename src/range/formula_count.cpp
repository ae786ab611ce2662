// Counting by formula: the list grows as the walks would make it grow, is
// saved, and the library's pi(x) gives the count. Measured side by side on one
// thread, pi(x) took about 0.6 x^(2/3) ns from 10^12 to 10^14, and sieving
// far from zero about 1.5 to 2 ns per number (less near zero): the rule
// compares the two, so that [10^12, 10^12 + 10^8] is counted by formula and
// [10^15, 10^15 + 10^8] is sieved.
#include "range/formula_count.h"

#include <cmath>
#include <primecount.hpp>
#include <string>

#include "core/in_child.h"
#include "primelist/header.h"
#include "primelist/list_file.h"
#include "primelist/suivant.h"
#include "range/walk_reach.h"
#include "ui/console.h"
#include "ui/progress.h"

namespace {

// Below this length the range is always sieved: a few windows at most, and
// walks_reach needs a range that surely holds a prime.
constexpr int64_t kShortestCounted = int64_t(1) << 20;
static_assert(kShortestCounted > 5 + kPrimeGapBound);

// Seconds per number sieved, and the factor of x^(2/3) in the seconds of pi(x).
constexpr double kSieveSecondsPerNumber = 1.5e-9;
constexpr double kFormulaSecondsPerTwoThirdsPower = 0.6e-9;

double formula_seconds(int64_t x) {
  return kFormulaSecondsPerTwoThirdsPower * std::cbrt(static_cast<double>(x) * x);
}

}  // namespace

bool formula_is_cheaper(int64_t lo, int64_t hi) {
  if (hi - lo < kShortestCounted) return false;
  const double sieve = kSieveSecondsPerNumber * static_cast<double>(hi - lo);
  return formula_seconds(hi) + formula_seconds(lo - 1) < sieve;
}

void grow_as_walks_would(ListFile& list, Header& header, int64_t lo, int64_t hi) {
  const int64_t reach = walks_reach(lo, hi);
  if (header.last >= reach) return;
  while (header.last < reach) suivant(list, header.last, header.count);
  list.commit(header);
}

int64_t count_by_formula(int64_t lo, int64_t hi) {
  console::out().flush();
  progress::FormulaCount shown(formula_seconds(hi) + (lo > 1 ? formula_seconds(lo - 1) : 0));
  // The library's call reaches no safe point: it runs in a child process,
  // which an interruption ends (Ctrl-C at a terminal then only cancels it).
  const std::string count = run_in_child(
      [lo, hi] {
        // One thread: pi(x) then needs the least memory, within 8 MiB up to
        // 10^14; above, it takes what the library needs (bench/run.sh reports it).
        primecount::set_num_threads(1);
        return std::to_string(primecount::pi(hi) - (lo > 1 ? primecount::pi(lo - 1) : 0));
      },
      "primecount");
  return std::stoll(count);
}
