// The fast range scan. A number below the square of the last listed prime
// L cannot make its walk extend the list (its smallest prime factor, or the
// first prime above its root, is at most L), so its walk's verdict is plain
// primality: such stretches are sieved a window at a time, with sieving
// primes streamed from the list. Numbers from L^2 on get their walk, which
// may append primes and rewrite the header exactly as the plain scan does;
// sieving resumes below the new square.
#include "core/signals.h"
#include "primelist/list_file.h"
#include "primelist/sieve.h"
#include "primelist/sieving_primes.h"
#include "range/scan.h"
#include "range/scan_parts.h"
#include "ui/progress.h"

namespace {

// Hands the primes of a freshly sieved window to the tally, or only their
// number in count-only mode.
void report(SieveWindow& window, PrimeTally& tally) {
  if (tally.counts_only()) {
    tally.add_unseen(static_cast<int64_t>(window.count()));
    return;
  }
  uint64_t prime;
  while (window.next(prime)) tally.take(static_cast<int64_t>(prime));
}

}  // namespace

ScanResult scan_range(ListFile& list, Header& header, int64_t lo, int64_t hi,
                      const PrimeCallback& found) {
  PrimeTally tally(found);
  int64_t n = take_two_and_three(lo, hi, tally);
  if (n == 0) return tally.result();
  SieveWindow window;
  progress::RangeScan shown;
  for (;;) {
    shown.reached(static_cast<double>(n - lo) / (static_cast<double>(hi - lo) + 1));
    // A safe point per step: sieving reads its primes from memory and would
    // otherwise never reach one for the whole scan.
    signals::poll();
    list.refresh_header_if_due();
    int64_t top = n;  // the last number decided in this step
    if (n <= sieve_reach(header.last)) {
      top = window_top(n, hi, header.last);
      sieve_with_listed_primes(window, static_cast<uint64_t>(n), static_cast<uint64_t>(top), list);
      report(window, tally);
    } else if (is_prime_by_walk(list, header, n)) {
      tally.take(n);
    }
    if (top >= hi) break;
    n = (top + 1) | 1;  // the next odd number; top < hi <= 2^63 - 1, no overflow
    if (n > hi) break;
  }
  return tally.result();
}
