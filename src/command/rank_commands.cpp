// premier K, rang P, precedent X and suivant X: one prime found by its rank
// or its value (listing/lookups.h).
#include <cstdint>

#include "command/answer.h"
#include "command/arguments.h"
#include "command/preparers.h"
#include "listing/lookups.h"
#include "ui/console.h"

namespace {

// A command that reads one machine number from `least` up, then runs `run`
// with it.
template <class Run>
Prepared with_one_number(const CommandRequest& request, int64_t least, Run run) {
  Arguments arguments(request.arguments);
  const int64_t value = arguments.machine(0, least, INT64_MAX);
  if (arguments.refusal()) return *arguments.refusal();
  return CommandRun([value, run](const ListStore& store) { return run(store, value); });
}

}  // namespace

Prepared prepare_premier(const CommandRequest& request) {
  return with_one_number(request, 1, [](const ListStore& store, int64_t rank) {
    answer_line(prime_of_rank(store, rank).prime);
    return 0;
  });
}

Prepared prepare_rang(const CommandRequest& request) {
  return with_one_number(request, 1, [](const ListStore& store, int64_t value) {
    if (value >= 2) {
      const RankedPrime found = last_prime_at_most(store, value);
      if (found.prime == value) {
        answer_line(found.rank);
        return 0;
      }
    }
    console::out().flush();
    console::say(std::to_string(value) + " n'est pas un nombre premier : il n'a pas de rang.");
    return 1;
  });
}

Prepared prepare_precedent(const CommandRequest& request) {
  return with_one_number(request, 2, [](const ListStore& store, int64_t bound) {
    answer_line(last_prime_at_most(store, bound).prime);
    return 0;
  });
}

Prepared prepare_suivant(const CommandRequest& request) {
  return with_one_number(request, 1, [](const ListStore& store, int64_t bound) {
    answer_line(first_prime_at_least(store, bound).prime);
    return 0;
  });
}
