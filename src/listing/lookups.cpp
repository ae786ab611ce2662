// Within the list, a RankedReader on a stream of its own finds the answer
// as the browse queries do; beyond it, the list first grows in a unit of
// work to the goal, as premier's commands grow it.
#include "listing/lookups.h"

#include "listing/ranked_reader.h"
#include "primelist/growth.h"
#include "primelist/growth_cost.h"
#include "primelist/list_file.h"
#include "primelist/peek_header.h"
#include "primelist/unit.h"

namespace {

// The list's header once `enough` holds for it: as it stands, read without
// the lock, when it already does; otherwise after a growth toward `goal` in
// a unit of work, as premier's commands grow it.
template <class Enough>
Header listed(const ListStore& store, Enough enough, GrowthGoal goal) {
  ListFile list(ListFile::Mode::read_append, store);
  const Header seen = peek_header(list);
  if (enough(seen)) return seen;
  Unit unit(list);
  plan_growth(list, unit.header(), goal);
  grow(list, unit.header(), goal, nullptr);
  unit.commit(unit.header());
  return unit.header();
}

// A read point on the `count` recorded primes, moved by `go`.
template <class Go>
RankedPrime recorded(const ListStore& store, int64_t count, Go go) {
  ListFile list(ListFile::Mode::read_only, store);
  RankedReader reader(list, count);
  go(reader);
  return {reader.rank(), reader.prime()};
}

}  // namespace

RankedPrime prime_of_rank(const ListStore& store, int64_t rank) {
  const Header header = listed(
      store, [rank](const Header& h) { return h.count >= rank; }, GrowthGoal{rank, INT64_MAX});
  return recorded_prime_of_rank(store, header.count, rank);
}

RankedPrime last_prime_at_most(const ListStore& store, int64_t bound) {
  return recorded_last_at_most(store, list_through(store, bound), bound);
}

RankedPrime first_prime_at_least(const ListStore& store, int64_t bound) {
  return recorded_first_at_least(store, list_through(store, bound), bound);
}

int64_t list_through(const ListStore& store, int64_t value) {
  // As premier's =-value grows it: past the value.
  return listed(
             store, [value](const Header& h) { return h.last >= value; },
             GrowthGoal{INT64_MAX, value})
      .count;
}

void each_ranked_prime(const ListStore& store, int64_t low, int64_t high,
                       const std::function<void(int64_t rank, int64_t prime)>& visit) {
  each_recorded_prime(store, list_through(store, high), low, high, visit);
}

void runs_between(const ListStore& store, int64_t low, int64_t high, int64_t difference,
                  int64_t minimum, RunSink& sink) {
  recorded_runs(store, list_through(store, high), low, high, difference, minimum, sink);
}

RankedPrime recorded_prime_of_rank(const ListStore& store, int64_t count, int64_t rank) {
  return recorded(store, count, [rank](RankedReader& r) { r.go_to_rank(rank); });
}

RankedPrime recorded_last_at_most(const ListStore& store, int64_t count, int64_t bound) {
  return recorded(store, count, [bound](RankedReader& r) { r.go_to_last_at_most(bound); });
}

RankedPrime recorded_first_at_least(const ListStore& store, int64_t count, int64_t bound) {
  return recorded(store, count, [bound](RankedReader& r) { r.go_to_first_at_least(bound); });
}

void each_recorded_prime(const ListStore& store, int64_t count, int64_t low, int64_t high,
                         const std::function<void(int64_t rank, int64_t prime)>& visit) {
  ListFile list(ListFile::Mode::read_only, store);
  RankedReader reader(list, count);
  // The recorded primes reach `high`, so a prime at or above `low` is recorded.
  reader.go_to_first_at_least(low);
  while (reader.prime() <= high) {
    visit(reader.rank(), reader.prime());
    if (reader.rank() == count) return;
    reader.advance();
  }
}

void recorded_runs(const ListStore& store, int64_t count, int64_t low, int64_t high,
                   int64_t difference, int64_t minimum, RunSink& sink) {
  ListFile list(ListFile::Mode::read_only, store);
  RankedReader reader(list, count);
  reader.go_to_first_at_least(low);
  find_runs(reader, high, difference, minimum, sink);
}
