// The extension step, by windows of a sieve (the fast path) and by plain
// trial division (the reference).
#include "primelist/suivant.h"

#include <algorithm>
#include <system_error>

#include "core/isqrt.h"
#include "core/signals.h"
#include "primelist/checked_reading.h"
#include "primelist/limit.h"
#include "primelist/list_file.h"
#include "primelist/sieving_primes.h"

namespace {

constexpr uint64_t kLargest = INT64_MAX;  // 2^63 - 1

// Square of p, or the largest value when it would not fit.
uint64_t square_capped(uint64_t p) { return p > 3037000499u ? kLargest : p * p; }

// The top of the window that starts at lo: `span` numbers at most, never
// past 2^63 - 1 nor past the square of the last listed prime.
uint64_t window_top(uint64_t lo, int64_t last, uint64_t span) {
  uint64_t hi = lo + (span - 1);
  if (hi < lo || hi > kLargest) hi = kLargest;
  return std::min(hi, square_capped(static_cast<uint64_t>(last)));
}

}  // namespace

void ExtensionWindow::sieve_from(ListFile& list, uint64_t lo, int64_t last) {
  if (lo > kLargest) beyond_limit();
  const uint64_t hi = window_top(lo, last, span_);
  signals::poll();
  sieve_with_listed_primes(*window_, lo, hi, list);
  hi_ = hi;
}

void ExtensionWindow::widen() { span_ = std::min(2 * span_, SieveWindow::kSpan); }

// The window after the current one: the one sieved ahead when it is sound,
// otherwise sieved here from the list.
void ExtensionWindow::next_window(ListFile& list, int64_t last, bool ahead) {
  const uint64_t lo = (hi_ + 1) | 1;
  if (ahead_ && ahead_->holds(lo) && ahead_->finish(window_, hi_)) {
    signals::poll();
  } else {
    sieve_from(list, lo, last);
  }
  widen();
  if (ahead) sieve_ahead(list, last);
}

void ExtensionWindow::sieve_ahead(ListFile& list, int64_t last) {
  if (hi_ >= kLargest || ahead_failed_ || !SieveAhead::available()) return;
  if (!ahead_) {
    try {
      ahead_ = std::make_unique<SieveAhead>();
    } catch (const std::system_error&) {
      ahead_failed_ = true;  // the growth goes on with one thread
      return;
    }
  }
  const uint64_t lo = (hi_ + 1) | 1;
  const uint64_t hi = window_top(lo, last, span_);
  if (hi < lo) return;  // the list must grow first
  // The second thread reads only primes already checked: the check runs a
  // few primes ahead of it, through the root of its window.
  CheckedReading checked(list);
  checked.check_through(static_cast<int64_t>(isqrt(hi)));
  ahead_->start(lo, hi, checked.checked_start());
}

void ExtensionWindow::settle() {
  if (ahead_) ahead_->settle();
}

int64_t ExtensionWindow::next_after(ListFile& list, int64_t last) {
  uint64_t prime;
  take_after(list, last, &prime, 1, UINT64_MAX, false);
  return static_cast<int64_t>(prime);
}

size_t ExtensionWindow::take_after(ListFile& list, int64_t last, uint64_t* out, size_t max,
                                   uint64_t bound, bool ahead) {
  if (follows_ != last) {
    // Another caller or another program moved the end of the list.
    if (static_cast<uint64_t>(last) > kLargest - 2) beyond_limit();
    span_ = kFirstSpan;
    sieve_from(list, static_cast<uint64_t>(last) + 2, last);
    widen();
    if (ahead) sieve_ahead(list, last);
  }
  size_t n;
  while ((n = window_->take(out, max, bound)) == 0) {
    if (hi_ >= kLargest) beyond_limit();
    next_window(list, last, ahead);
  }
  follows_ = static_cast<int64_t>(out[n - 1]);
  return n;
}

ExtensionWindow& extension_of(ListFile& list) {
  // The extension window is the one user of the prefix that lists have.
  return static_cast<ExtensionWindow&>(
      list.prefix_user([] { return std::make_unique<ExtensionWindow>(); }));
}

void suivant(ListFile& list, int64_t& last, int64_t& counter) {
  last = extension_of(list).next_after(list, last);
  list.append(last);
  ++counter;
}

void suivant_reference(ListFile& list, int64_t& last, int64_t& counter) {
  if (last > INT64_MAX - 2) beyond_limit();
  int64_t candidate = last + 2;
  list.seek(0);
  for (int64_t divisor = list.next_listed(); divisor <= candidate / divisor;
       divisor = list.next_listed()) {
    if (candidate % divisor == 0) {
      if (candidate > INT64_MAX - 2) beyond_limit();
      candidate += 2;
      list.seek(0);
    }
  }
  list.append(candidate);
  last = candidate;
  ++counter;
}
