// The pieces of the range scan: the start, the report of a window, the per-number walk and the
// bounds of a sieve window, all free of overflow up to 2^63 - 1.
#include "range/scan_parts.h"

#include <algorithm>

#include "core/isqrt.h"
#include "core/remainder.h"
#include "primelist/unit.h"
#include "primelist/walk.h"
#include "sieve/wheel_window.h"

namespace {

// The largest last prime whose square fits in a signed 64-bit value.
constexpr int64_t kLargestSquarable = 3037000499;

}  // namespace

int64_t take_two_and_three(int64_t lo, int64_t hi, PrimeTally& tally) {
  int64_t n = lo;
  for (; n <= 3 && n <= hi; ++n) {
    if (n >= 2) tally.take(n);
  }
  if (n % 2 == 0) ++n;  // even numbers above 3 are never tested; lo < 2^63 - 1 here
  return n > hi ? 0 : n;
}

int64_t window_top(const WheelWindow& window, int64_t top) {
  const uint64_t end = window.base() + (WheelWindow::kNumbers - 1);
  return static_cast<int64_t>(std::min(static_cast<uint64_t>(top), end));
}

void report_window(WheelWindow& window, PrimeTally& tally) {
  if (tally.counts_only()) {
    tally.add_unseen(static_cast<int64_t>(window.count()));
    return;
  }
  uint64_t primes[256];
  for (size_t n; (n = window.take(primes, 256)) > 0;) {
    for (size_t i = 0; i < n; ++i) tally.take(static_cast<int64_t>(primes[i]));
  }
}

// The walk stops at the first prime that divides n or exceeds its exact
// integer square root; a prime that does both (n itself) counts as above the
// root.
bool is_prime_by_walk(ListFile& list, Header& header, Unit* unit, int64_t n) {
  const auto root = static_cast<int64_t>(isqrt(static_cast<uint64_t>(n)));
  Walk walk(list, header);
  int64_t p;
  do {
    p = walk.next();
  } while (p <= root && remainder(static_cast<uint64_t>(n), static_cast<uint64_t>(p)) != 0);
  if (unit != nullptr) header = walk.end(*unit);
  return p > root;
}

int64_t sieve_reach(int64_t last) { return last > kLargestSquarable ? INT64_MAX : last * last - 1; }
