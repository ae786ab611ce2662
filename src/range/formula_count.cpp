// Counting by formula: the list grows as the walks would make it grow, is
// saved, and the library's pi(x) gives the count. Measured side by side on one
// thread, pi(x) took about 0.6 x^(2/3) ns from 10^12 to 10^14, and sieving
// far from zero about 1.5 to 2 ns per number (less near zero): the rule
// compares the two, so that [10^12, 10^12 + 10^8] is counted by formula and
// [10^15, 10^15 + 10^8] is sieved.
#include "range/formula_count.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <primecount.hpp>
#include <string>

#include "core/in_child.h"
#include "primelist/header.h"
#include "primelist/list_file.h"
#include "primelist/suivant.h"
#include "primelist/unit.h"
#include "range/walk_reach.h"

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

// Up to this expected time the library runs in the program's own process:
// forking would cost more than the count, and the program polls again
// within a tick of the clock. Measured, pi(10^12) takes about 30 ms.
constexpr double kInProcessSeconds = 0.08;

// What `work` computes with the library, on one thread: the library then
// needs the least memory, within 8 MiB up to 10^14; above, it takes what it
// needs (bench/run.sh reports it). A count expected to take longer than
// kInProcessSeconds runs in a child process, which an interruption ends
// (Ctrl-C at a terminal then only cancels it): the library's call reaches no
// safe point, and the list files must already be saved. The progress line
// tells the time `expected` and the time spent so far.
int64_t computed(console::Console& console, double expected, const std::function<int64_t()>& work) {
  primecount::set_num_threads(1);
  if (expected <= kInProcessSeconds) return work();
  console.out().flush();
  progress::FormulaCount shown(console.progress(), expected);
  const std::string answer = run_in_child([&work] { return std::to_string(work()); }, "primecount");
  return std::stoll(answer);
}

}  // namespace

bool formula_is_cheaper(int64_t lo, int64_t hi) {
  if (hi - lo < kShortestCounted) return false;
  const double sieve = kSieveSecondsPerNumber * static_cast<double>(hi - lo);
  return formula_seconds(hi) + formula_seconds(lo - 1) < sieve;
}

void grow_as_walks_would(ListFile& list, Unit& unit, int64_t lo, int64_t hi) {
  Header& header = unit.header();
  const int64_t reach = walks_reach(lo, hi);
  if (header.last >= reach) return;
  while (header.last < reach) suivant(list, header.last, header.count);
  unit.commit(header);
}

int64_t count_by_formula(console::Console& console, int64_t lo, int64_t hi) {
  return computed(console, formula_seconds(hi) + (lo > 1 ? formula_seconds(lo - 1) : 0),
                  [lo, hi] { return primecount::pi(hi) - (lo > 1 ? primecount::pi(lo - 1) : 0); });
}

int64_t nth_prime_by_formula(console::Console& console, int64_t rank) {
  // The prime of rank n is about n ln n, and the library counts about that far.
  const double n = static_cast<double>(rank);
  const double near = n * std::max(1.0, std::log(n) + std::log(std::max(1.0, std::log(n))));
  return computed(console, formula_seconds(static_cast<int64_t>(std::min(near, 9.2e18))),
                  [rank] { return primecount::nth_prime(rank); });
}
