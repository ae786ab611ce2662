// A range without the list: the far sieve fed by the independent sieve's
// primes, or the count by formula when it costs less, so that a command
// answers far ranges and writes nothing.
#include "range/unlisted_range.h"

#include "core/signals.h"
#include "primelist/reference_primes.h"
#include "range/far_sieve.h"
#include "range/formula_count.h"
#include "range/scan_parts.h"
#include "sieve/prime_stream.h"

namespace {

// The consecutive primes from 2 as the independent sieve finds them, with
// a safe point every 2^16 of them.
class IndependentPrimes final : public PrimeStream {
 public:
  bool next(int64_t& prime) override {
    if ((++read_ & 0xffff) == 0) signals::poll();
    prime = primes_.next();
    return true;
  }

 private:
  ReferencePrimes primes_;
  uint64_t read_ = 0;
};

}  // namespace

ScanResult primes_without_list(console::Console& console, int64_t lo, int64_t hi,
                               const PrimeCallback& show) {
  if (!show && formula_is_cheaper(lo, hi)) return ScanResult{count_by_formula(console, lo, hi)};
  PrimeTally tally(show);
  int64_t n = take_two_and_three(lo, hi, tally);
  if (n == 0) return tally.result();
  if (n == 5) {
    tally.take(5);
    if (hi < 7) return tally.result();
    n = 7;
  }
  progress::RangeScan shown(console.progress());
  IndependentPrimes primes;
  const auto each = [&](WheelWindow& window) {
    report_window(window, tally);
    const int64_t top = window_top(window, hi);
    shown.reached(static_cast<double>(top - lo + 1) / (static_cast<double>(hi - lo) + 1));
    signals::poll();
  };
  // The independent sieve never ends: the sieve has all its primes.
  sieve_far(static_cast<uint64_t>(n), static_cast<uint64_t>(hi), primes, far_sieve_threads(), each);
  return tally.result();
}
