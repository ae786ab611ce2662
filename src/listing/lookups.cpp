// Within the list, a RankedReader on a stream of its own finds the answer
// as the browse queries do; beyond it, the list grows in a unit of work to
// the goal, as premier's commands grow it, and the answer is its last prime
// or the one before.
#include "listing/lookups.h"

#include "listing/ranked_reader.h"
#include "primelist/growth.h"
#include "primelist/list_file.h"
#include "primelist/peek_header.h"
#include "primelist/unit.h"

namespace {

struct Grown {
  Header header;   // the list after the growth
  int64_t before;  // the prime before its last one
};

// Grows the list toward `goal` in a unit of work.
Grown grown_to(ListFile& list, GrowthGoal goal) {
  Unit unit(list);
  Header& header = unit.header();
  const int64_t before = grow(list, header, goal, nullptr);
  list.commit(header);
  return {header, before};
}

// The list's header as it stands, when no unit needs it.
Header seen(const ListStore& store) {
  ListFile list(ListFile::Mode::read_append, store);
  return peek_header(list);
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
  const Header header = seen(store);
  if (rank <= header.count) {
    return recorded(store, header.count, [rank](RankedReader& r) { r.go_to_rank(rank); });
  }
  ListFile list(ListFile::Mode::read_append, store);
  const Grown grown = grown_to(list, GrowthGoal{rank, INT64_MAX});
  if (grown.header.count == rank) return {rank, grown.header.last};
  // Another program listed past the rank meanwhile.
  return recorded(store, grown.header.count, [rank](RankedReader& r) { r.go_to_rank(rank); });
}

RankedPrime last_prime_at_most(const ListStore& store, int64_t bound) {
  const int64_t count = list_through(store, bound);
  return recorded(store, count, [bound](RankedReader& r) { r.go_to_last_at_most(bound); });
}

RankedPrime first_prime_at_least(const ListStore& store, int64_t bound) {
  const int64_t count = list_through(store, bound);
  return recorded(store, count, [bound](RankedReader& r) { r.go_to_first_at_least(bound); });
}

int64_t list_through(const ListStore& store, int64_t value) {
  const Header header = seen(store);
  if (header.last >= value) return header.count;
  // As premier's =-value grows it: past the value.
  ListFile list(ListFile::Mode::read_append, store);
  return grown_to(list, GrowthGoal{INT64_MAX, value}).header.count;
}

void each_ranked_prime(const ListStore& store, int64_t low, int64_t high,
                       const std::function<void(int64_t rank, int64_t prime)>& visit) {
  const int64_t count = list_through(store, high);
  ListFile list(ListFile::Mode::read_only, store);
  RankedReader reader(list, count);
  // The list reaches `high`, so a prime at or above `low` is recorded.
  reader.go_to_first_at_least(low);
  while (reader.prime() <= high) {
    visit(reader.rank(), reader.prime());
    if (reader.rank() == count) return;
    reader.advance();
  }
}

void runs_between(const ListStore& store, int64_t low, int64_t high, int64_t difference,
                  int64_t minimum, RunSink& sink) {
  const int64_t count = list_through(store, high);
  ListFile list(ListFile::Mode::read_only, store);
  RankedReader reader(list, count);
  reader.go_to_first_at_least(low);
  find_runs(reader, high, difference, minimum, sink);
}
