// The growth loop: a block of primes from the window, its text added up into
// the appends, the block shown, then a safe point.
#include "primelist/growth.h"

#include <algorithm>

#include "base/decimal_counter.h"
#include "base/signals.h"
#include "primelist/list_file.h"
#include "primelist/suivant.h"

namespace {

// A prime and its blank take at most 20 bytes in the list.
constexpr int64_t kBytesPerPrime = 20;
constexpr size_t kBlock = (ListFile::kAppendRoom - DecimalCounter::kSlack) / kBytesPerPrime;

bool reached(const GrowthGoal& goal, int64_t last, int64_t count) {
  return count >= goal.rank || last > goal.bound;
}

}  // namespace

int64_t grow(ListFile& list, int64_t& last, int64_t& count, GrowthGoal goal,
             GrowthListener* listener) {
  int64_t before = last;
  if (reached(goal, last, count)) return before;
  DecimalCounter text(static_cast<uint64_t>(last));
  uint64_t primes[kBlock];
  const auto bound = static_cast<uint64_t>(goal.bound);
  while (!reached(goal, last, count)) {
    const size_t max = static_cast<size_t>(std::min<int64_t>(kBlock, goal.rank - count));
    const size_t n = list.extension().take_after(list, last, primes, max, bound, true);
    char* out = list.append_room(static_cast<int64_t>(n) * kBytesPerPrime + DecimalCounter::kSlack);
    auto previous = static_cast<uint64_t>(last);
    for (size_t i = 0; i < n; ++i) {
      text.add(static_cast<uint32_t>(primes[i] - previous));
      previous = primes[i];
      out = text.put(out);
      *out++ = ' ';
    }
    before = n > 1 ? static_cast<int64_t>(primes[n - 2]) : last;
    last = static_cast<int64_t>(primes[n - 1]);
    count += static_cast<int64_t>(n);
    list.appended(out, static_cast<int64_t>(n), last);
    if (listener != nullptr) listener->show(primes, n - (primes[n - 1] > bound ? 1 : 0));
    signals::poll();
  }
  return before;
}
