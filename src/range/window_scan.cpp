// The fast range scan. A number below the square of the last listed prime
// L cannot make its walk extend the list (its smallest prime factor, or the
// first prime above its root, is at most L), so its walk's verdict is plain
// primality: such stretches go to the far sieve, whose sieving primes are
// read from the list once per stretch. Numbers from L^2 on get their walk,
// which may append primes and rewrite the header exactly as the plain scan
// does; sieving resumes below the new square.
#include <algorithm>

#include "core/signals.h"
#include "primelist/list_error.h"
#include "primelist/list_file.h"
#include "primelist/sieving_primes.h"
#include "primelist/unit.h"
#include "range/far_sieve.h"
#include "range/scan.h"
#include "range/scan_parts.h"

namespace {

// The listed primes, with a safe point every 2^16 of them: reading the
// sieving primes of a far stretch takes seconds.
class PollingPrimes final : public PrimeStream {
 public:
  explicit PollingPrimes(ListFile& list) : primes_(list, true) {}
  bool next(int64_t& prime) override {
    if ((++read_ & 0xffff) == 0) signals::poll();
    return primes_.next(prime);
  }

 private:
  ListedPrimes primes_;
  uint64_t read_ = 0;
};

// Sieves [n, top] (5 <= n <= top, top below the square of the list's last
// prime) with the listed primes; each window is a safe point, where `unit`
// (when the list is locked) rewrites NN1.txt when due.
void sieve_stretch(ListFile& list, Unit* unit, int64_t n, int64_t top, PrimeTally& tally,
                   const std::function<void(int64_t)>& reached) {
  if (n == 5) {
    tally.take(5);
    if (top < 7) return;
    n = 7;
  }
  PollingPrimes primes(list);
  const auto each = [&](WheelWindow& window) {
    report_window(window, tally);
    reached(window_top(window, top));
    // Sieving reads its primes from memory and the buckets: without these
    // points a stretch would never reach one.
    signals::poll();
    if (unit != nullptr) unit->refresh_header_if_due();
  };
  const auto lo = static_cast<uint64_t>(n), hi = static_cast<uint64_t>(top);
  if (!sieve_far(lo, hi, primes, far_sieve_threads(), each)) {
    throw ListError{.fault = ListFault::too_short_to_sieve, .value = top};
  }
}

// The windowed scan: under `unit`, whose header `header` is, or, without one
// (nullptr), within the primes that `header` counts, read without the lock.
ScanResult scan(progress::Line& progress, ListFile& list, Header& header, Unit* unit, int64_t lo,
                int64_t hi, const PrimeCallback& found) {
  PrimeTally tally(found);
  int64_t n = take_two_and_three(lo, hi, tally);
  if (n == 0) return tally.result();
  progress::RangeScan shown(progress);
  const auto reached = [&](int64_t top) {
    shown.reached(static_cast<double>(top - lo + 1) / (static_cast<double>(hi - lo) + 1));
  };
  for (;;) {
    reached(n - 1);
    signals::poll();
    if (unit != nullptr) unit->refresh_header_if_due();
    int64_t top = n;  // the last number decided in this step
    if (n <= sieve_reach(header.last)) {
      top = std::min(hi, sieve_reach(header.last));
      sieve_stretch(list, unit, n, top, tally, reached);
    } else if (is_prime_by_walk(list, header, unit, n)) {
      tally.take(n);
    }
    if (top >= hi) break;
    n = (top + 1) | 1;  // the next odd number; top < hi <= 2^63 - 1, no overflow
    if (n > hi) break;
  }
  return tally.result();
}

}  // namespace

ScanResult scan_range(progress::Line& progress, ListFile& list, Unit& unit, int64_t lo, int64_t hi,
                      const PrimeCallback& found) {
  return scan(progress, list, unit.header(), &unit, lo, hi, found);
}

ScanResult scan_counted_range(progress::Line& progress, ListFile& list, Header header, int64_t lo,
                              int64_t hi, const PrimeCallback& found) {
  return scan(progress, list, header, nullptr, lo, hi, found);
}
