// The extension step, by windows of a sieve (the fast path) and by plain
// trial division (the reference).
#include "primelist/suivant.h"

#include "base/program_end.h"
#include "base/signals.h"
#include "primelist/list_file.h"

namespace {

constexpr uint64_t kLargest = INT64_MAX;  // 2^63 - 1

[[noreturn]] void beyond_limit() {
  end_program(kExitLimit,
              "Le nombre premier suivant depasse 2^63 - 1, la limite de ce programme : le calcul "
              "s'arrete ici, la liste est conservee.");
}

// Square of p, or the largest value when it would not fit.
uint64_t square_capped(uint64_t p) { return p > 3037000499u ? kLargest : p * p; }

}  // namespace

void ExtensionWindow::sieve_from(ListFile& list, uint64_t lo, int64_t last) {
  if (lo > kLargest) beyond_limit();
  uint64_t hi = lo + (SieveWindow::kSpan - 1);
  if (hi < lo || hi > kLargest) hi = kLargest;
  uint64_t cap = square_capped(static_cast<uint64_t>(last));
  if (hi > cap) hi = cap;
  signals::poll();
  list.seek(0);
  window_.sieve(lo, hi, list);
  hi_ = hi;
}

int64_t ExtensionWindow::next_after(ListFile& list, int64_t last) {
  uint64_t prime;
  take_after(list, last, &prime, 1, UINT64_MAX);
  return static_cast<int64_t>(prime);
}

size_t ExtensionWindow::take_after(ListFile& list, int64_t last, uint64_t* out, size_t max,
                                   uint64_t bound) {
  if (follows_ != last) {
    // Another caller or another program moved the end of the list.
    if (static_cast<uint64_t>(last) > kLargest - 2) beyond_limit();
    sieve_from(list, static_cast<uint64_t>(last) + 2, last);
  }
  size_t n;
  while ((n = window_.take(out, max, bound)) == 0) {
    if (hi_ >= kLargest) beyond_limit();
    sieve_from(list, (hi_ + 1) | 1, last);
  }
  follows_ = static_cast<int64_t>(out[n - 1]);
  return n;
}

void suivant(ListFile& list, int64_t& last, int64_t& counter) {
  last = list.extension().next_after(list, last);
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
