// compter A B, lister A B [--rangs] and ecarts A B G [M]: the primes of a
// range counted or shown as [3] finds them (range/between.h), shown with
// their ranks or searched for runs as [*] does (listing/lookups.h). That is
// with --etendre, the list grown as the menus grow it. Without, a range
// that the counted part of the list holds is read there for its ranks; any
// other range, and every range of ecarts, is sieved with the independent
// sieve's primes (range/unlisted_range.h), the rank of the first prime
// counted by formula where ranks are shown.
#include <cstdint>
#include <functional>
#include <optional>

#include "command/answer.h"
#include "command/arguments.h"
#include "command/list_at_hand.h"
#include "command/preparers.h"
#include "listing/lookups.h"
#include "primelist/list_file.h"
#include "range/between.h"
#include "range/formula_count.h"
#include "range/unlisted_range.h"

namespace {

struct Range {
  int64_t lo;
  int64_t hi;
};

// The bounds of the first two arguments, in order.
Range range_of(Arguments& arguments) {
  const Range range{arguments.machine(0, 1, INT64_MAX), arguments.machine(1, 1, INT64_MAX)};
  if (!arguments.refusal()) arguments.ordered(range.lo <= range.hi);
  return range;
}

// The primes of the range, with the list grown (`extend`) or without it.
ScanResult primes_of(console::Console& console, const ListStore& store, bool extend, Range range,
                     const PrimeCallback& show) {
  if (!extend) return primes_without_list(console, range.lo, range.hi, show);
  std::optional<ListFile> file(std::in_place, ListFile::Mode::read_append, store);
  return primes_between(console, file, range.lo, range.hi, show);
}

using RankedVisit = std::function<void(int64_t rank, int64_t prime)>;

// Every prime of the range with its rank, in increasing order, the list
// grown (`extend`) or not: from the counted primes when they hold the
// range, otherwise from the count by formula below it and the sieve.
void each_ranked(console::Console& console, const ListStore& store, bool extend, Range range,
                 const RankedVisit& visit) {
  if (extend) return each_ranked_prime(store, range.lo, range.hi, visit);
  const ListAtHand hand = list_at_hand(store);
  if (hand.holds_value(range.hi)) {
    return each_recorded_prime(hand.store, hand.counted.count, range.lo, range.hi, visit);
  }
  int64_t rank = range.lo > 2 ? count_by_formula(console, 1, range.lo - 1) : 0;
  primes_without_list(console, range.lo, range.hi,
                      [&rank, &visit](int64_t prime) { visit(++rank, prime); });
}

// Each run on a line, its primes separated by blanks.
class RunLines : public RunSink {
 public:
  RunLines(console::Writer& out, int64_t difference) : out_(out), difference_(difference) {}

  void reached(const Run& run, int64_t) override {
    finish();
    for (int64_t i = 0; i < run.length; ++i) {
      if (i > 0) out_ << ' ';
      answer_digits(out_, run.first_prime + i * difference_);
    }
    open_ = true;
  }

  void extended(int64_t, int64_t prime) override {
    out_ << ' ';
    answer_digits(out_, prime);
  }

  // Ends the line of the last run.
  void finish() {
    if (open_) out_ << '\n';
    open_ = false;
  }

 private:
  console::Writer& out_;
  int64_t difference_;
  bool open_ = false;
};

}  // namespace

Prepared prepare_compter(const CommandRequest& request) {
  Arguments arguments(request.arguments);
  const Range range = range_of(arguments);
  if (arguments.refusal()) return *arguments.refusal();
  return CommandRun(
      [range, extend = request.extend](console::Console& console, const ListStore& store) {
        answer_line(console.out(), primes_of(console, store, extend, range, PrimeCallback()).count);
        return 0;
      });
}

Prepared prepare_lister(const CommandRequest& request) {
  Arguments arguments(request.arguments);
  const Range range = range_of(arguments);
  if (arguments.refusal()) return *arguments.refusal();
  const bool extend = request.extend;
  if (request.ranks) {
    return CommandRun([range, extend](console::Console& console, const ListStore& store) {
      console::Writer& out = console.out();
      each_ranked(console, store, extend, range, [&out](int64_t rank, int64_t prime) {
        answer_digits(out, rank);
        out << ' ';
        answer_line(out, prime);
      });
      return 0;
    });
  }
  return CommandRun([range, extend](console::Console& console, const ListStore& store) {
    console::Writer& out = console.out();
    primes_of(console, store, extend, range, [&out](int64_t prime) { answer_line(out, prime); });
    return 0;
  });
}

Prepared prepare_ecarts(const CommandRequest& request) {
  Arguments arguments(request.arguments);
  const Range range = range_of(arguments);
  const int64_t difference = arguments.machine(2, 1, INT64_MAX);
  const int64_t minimum = arguments.size() > 3 ? arguments.machine(3, 2, INT64_MAX) : 2;
  if (arguments.refusal()) return *arguments.refusal();
  return CommandRun([range, difference, minimum, extend = request.extend](console::Console& console,
                                                                          const ListStore& store) {
    RunLines lines(console.out(), difference);
    if (extend) {
      runs_between(store, range.lo, range.hi, difference, minimum, lines);
    } else {
      // The runs are shown without their ranks: the primes are counted from
      // the range's first, with no count by formula below it.
      RunFinder finder(difference, minimum, lines);
      int64_t counted = 0;
      primes_without_list(console, range.lo, range.hi,
                          [&](int64_t prime) { finder.take(++counted, prime); });
    }
    lines.finish();
    return 0;
  });
}
