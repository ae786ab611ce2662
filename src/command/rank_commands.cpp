// premier K, rang P, precedent X and suivant X: one prime found by its rank
// or its value (listing/lookups.h). With --etendre the list grows to the
// answer, as the menus grow it; without, the answer comes from the counted
// part of the list when it lies there, and from what needs no list beyond
// it: the library's n-th prime and count by formula (range/formula_count.h),
// and the machine primality test tried next to the value
// (core/machine_prime.h).
#include <cstdint>
#include <optional>
#include <string>

#include "command/answer.h"
#include "command/arguments.h"
#include "command/list_at_hand.h"
#include "command/preparers.h"
#include "core/machine_prime.h"
#include "core/program_end.h"
#include "listing/lookups.h"
#include "primelist/rank_offset.h"
#include "range/formula_count.h"
#include "ui/console.h"

namespace {

// A command that reads one machine number from `least` up, then runs
// `grown` with it under --etendre, `unlisted` otherwise.
template <class Grown, class Unlisted>
Prepared with_one_number(const CommandRequest& request, int64_t least, Grown grown,
                         Unlisted unlisted) {
  Arguments arguments(request.arguments);
  const int64_t value = arguments.machine(0, least, INT64_MAX);
  if (arguments.refusal()) return *arguments.refusal();
  if (request.extend) {
    return CommandRun([value, grown](console::Console& console, const ListStore& store) {
      return grown(console, store, value);
    });
  }
  return CommandRun([value, unlisted](console::Console& console, const ListStore& store) {
    return unlisted(console, list_at_hand(store), value);
  });
}

// Ends the command whose answer would be a prime past 2^63 - 1: `what`
// names that prime.
[[noreturn]] void beyond_the_limit(const std::string& what) {
  end_program(kExitLimit, what +
                              " depasse 2^63 - 1, la limite de ce programme : il n'est pas "
                              "calcule.");
}

// The answer of rang: the rank of `value` when it is prime.
int answer_rank(console::Console& console, int64_t value, std::optional<int64_t> rank) {
  if (rank) {
    answer_line(console.out(), *rank);
    return 0;
  }
  console.out().flush();
  console::say(std::to_string(value) + " n'est pas un nombre premier : il n'a pas de rang.");
  return 1;
}

// The rank of `value` among the counted primes, or by formula beyond them;
// nullopt when it is not prime.
std::optional<int64_t> rank_without_growth(console::Console& console, const ListAtHand& hand,
                                           int64_t value) {
  if (value < 2) return std::nullopt;
  if (hand.holds_value(value)) {
    const RankedPrime found = recorded_last_at_most(hand.store, hand.counted.count, value);
    return found.prime == value ? std::optional(found.rank) : std::nullopt;
  }
  if (!is_prime_64(static_cast<uint64_t>(value))) return std::nullopt;
  return count_by_formula(console, 1, value);
}

}  // namespace

Prepared prepare_premier(const CommandRequest& request) {
  return with_one_number(
      request, 1,
      [](console::Console& console, const ListStore& store, int64_t rank) {
        answer_line(console.out(), prime_of_rank(store, rank).prime);
        return 0;
      },
      [](console::Console& console, const ListAtHand& hand, int64_t rank) {
        if (rank > kLargestRank) {
          beyond_the_limit("Le nombre premier de rang " + std::to_string(rank));
        }
        answer_line(console.out(),
                    hand.holds_rank(rank)
                        ? recorded_prime_of_rank(hand.store, hand.counted.count, rank).prime
                        : nth_prime_by_formula(console, rank));
        return 0;
      });
}

Prepared prepare_rang(const CommandRequest& request) {
  return with_one_number(
      request, 1,
      [](console::Console& console, const ListStore& store, int64_t value) {
        std::optional<int64_t> rank;
        if (value >= 2) {
          const RankedPrime found = last_prime_at_most(store, value);
          if (found.prime == value) rank = found.rank;
        }
        return answer_rank(console, value, rank);
      },
      [](console::Console& console, const ListAtHand& hand, int64_t value) {
        return answer_rank(console, value, rank_without_growth(console, hand, value));
      });
}

Prepared prepare_precedent(const CommandRequest& request) {
  return with_one_number(
      request, 2,
      [](console::Console& console, const ListStore& store, int64_t bound) {
        answer_line(console.out(), last_prime_at_most(store, bound).prime);
        return 0;
      },
      [](console::Console& console, const ListAtHand& hand, int64_t bound) {
        answer_line(console.out(),
                    hand.holds_value(bound)
                        ? recorded_last_at_most(hand.store, hand.counted.count, bound).prime
                        : static_cast<int64_t>(previous_prime_64(static_cast<uint64_t>(bound))));
        return 0;
      });
}

Prepared prepare_suivant(const CommandRequest& request) {
  return with_one_number(
      request, 1,
      [](console::Console& console, const ListStore& store, int64_t bound) {
        answer_line(console.out(), first_prime_at_least(store, bound).prime);
        return 0;
      },
      [](console::Console& console, const ListAtHand& hand, int64_t bound) {
        if (hand.holds_value(bound)) {
          answer_line(console.out(),
                      recorded_first_at_least(hand.store, hand.counted.count, bound).prime);
          return 0;
        }
        const uint64_t next = next_prime_64(static_cast<uint64_t>(bound));
        // The prime past the largest one below 2^63 is not a signed 64-bit value.
        if (next > static_cast<uint64_t>(INT64_MAX)) {
          beyond_the_limit("Le plus petit nombre premier superieur ou egal a " +
                           std::to_string(bound));
        }
        answer_line(console.out(), static_cast<int64_t>(next));
        return 0;
      });
}
