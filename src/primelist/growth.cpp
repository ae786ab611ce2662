// The growth loop: a block of primes from the window, its text added up into
// the appends, the block shown, then a safe point.
#include "primelist/growth.h"

#include <algorithm>
#include <memory>

#include "core/decimal_counter.h"
#include "core/signals.h"
#include "primelist/bulk_append.h"
#include "primelist/list_file.h"
#include "primelist/suivant.h"

namespace {

// Primes taken from the window at a time.
constexpr size_t kBlock = 2048;
// What put() writes for a prime holds its blank too.
static_assert(DecimalCounter::kSlack <= ListAppender::kAppendRoom);

bool reached(const GrowthGoal& goal, int64_t last, int64_t count) {
  return count >= goal.rank || last > goal.bound;
}

// Tells the list's events, for as long as it lives, that a growth runs
// towards its goal: a rank when it has one, else the value just above the
// bound (for a walk's end, the prime it grows to).
class GrowthReport {
 public:
  GrowthReport(ListEvents& events, const Header& header, const GrowthGoal& goal) : events_(events) {
    if (goal.rank < INT64_MAX) {
      events_.growth_began(header.count, goal.rank, true);
    } else {
      // The list grows until its last prime passes the bound.
      events_.growth_began(header.last, goal.bound < INT64_MAX ? goal.bound + 1 : INT64_MAX, false);
    }
  }
  ~GrowthReport() { events_.growth_ended(); }
  GrowthReport(const GrowthReport&) = delete;
  GrowthReport& operator=(const GrowthReport&) = delete;

 private:
  ListEvents& events_;
};

// Appends the text of the n primes (the first a small gap above
// `previous`), the appends flushed where append() would flush them.
void append_text(ListFile& list, DecimalCounter& text, const uint64_t* primes, size_t n,
                 uint64_t previous) {
  BulkAppend appends(list);
  char* out = appends.room();
  const char* full = appends.full();
  size_t counted = 0;
  for (size_t i = 0; i < n; ++i) {
    if (out > full) {
      appends.appended(out, static_cast<int64_t>(i - counted), static_cast<int64_t>(previous));
      counted = i;
      out = appends.room();
    }
    text.add(static_cast<uint32_t>(primes[i] - previous));
    previous = primes[i];
    out = text.put(out);
    *out++ = ' ';
  }
  appends.appended(out, static_cast<int64_t>(n - counted), static_cast<int64_t>(previous));
}

}  // namespace

int64_t grow(ListFile& list, Header& header, GrowthGoal goal, GrowthListener* listener) {
  int64_t& last = header.last;
  int64_t& count = header.count;
  int64_t before = last;
  if (reached(goal, last, count)) return before;
  const GrowthReport report(list.events(), header, goal);
  DecimalCounter text(static_cast<uint64_t>(last));
  // On the heap: a want of memory is then a std::bad_alloc, which ends the
  // program with its sentence, and not a stack that cannot grow (a crash).
  const auto block = std::make_unique_for_overwrite<uint64_t[]>(kBlock);
  uint64_t* const primes = block.get();
  const auto bound = static_cast<uint64_t>(goal.bound);
  while (!reached(goal, last, count)) {
    const size_t max = static_cast<size_t>(std::min<int64_t>(kBlock, goal.rank - count));
    const size_t n = extension_of(list).take_after(list, last, primes, max, bound, true);
    append_text(list, text, primes, n, static_cast<uint64_t>(last));
    before = n > 1 ? static_cast<int64_t>(primes[n - 2]) : last;
    last = static_cast<int64_t>(primes[n - 1]);
    count += static_cast<int64_t>(n);
    if (listener != nullptr) listener->show(primes, n - (primes[n - 1] > bound ? 1 : 0));
    signals::poll();
  }
  return before;
}
