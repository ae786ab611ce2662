// compter A B, lister A B [--rangs] and ecarts A B G [M]: the primes of a
// range counted or shown as [3] finds them (range/between.h), shown with
// their ranks or searched for runs as [*] does (listing/lookups.h).
#include <cstdint>
#include <optional>

#include "command/answer.h"
#include "command/arguments.h"
#include "command/preparers.h"
#include "listing/lookups.h"
#include "primelist/list_file.h"
#include "range/between.h"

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

ScanResult primes_of(const ListStore& store, Range range, const PrimeCallback& show) {
  std::optional<ListFile> file(std::in_place, ListFile::Mode::read_append, store);
  return primes_between(file, range.lo, range.hi, show);
}

// Each run on a line, its primes separated by blanks.
class RunLines : public RunSink {
 public:
  explicit RunLines(int64_t difference) : difference_(difference) {}

  void reached(const Run& run, int64_t) override {
    finish();
    for (int64_t i = 0; i < run.length; ++i) {
      if (i > 0) console::out() << ' ';
      answer_digits(run.first_prime + i * difference_);
    }
    open_ = true;
  }

  void extended(int64_t, int64_t prime) override {
    console::out() << ' ';
    answer_digits(prime);
  }

  // Ends the line of the last run.
  void finish() {
    if (open_) console::out() << '\n';
    open_ = false;
  }

 private:
  int64_t difference_;
  bool open_ = false;
};

}  // namespace

Prepared prepare_compter(const CommandRequest& request) {
  Arguments arguments(request.arguments);
  const Range range = range_of(arguments);
  if (arguments.refusal()) return *arguments.refusal();
  return CommandRun([range](const ListStore& store) {
    answer_line(primes_of(store, range, PrimeCallback()).count);
    return 0;
  });
}

Prepared prepare_lister(const CommandRequest& request) {
  Arguments arguments(request.arguments);
  const Range range = range_of(arguments);
  if (arguments.refusal()) return *arguments.refusal();
  if (request.ranks) {
    return CommandRun([range](const ListStore& store) {
      each_ranked_prime(store, range.lo, range.hi, [](int64_t rank, int64_t prime) {
        answer_digits(rank);
        console::out() << ' ';
        answer_line(prime);
      });
      return 0;
    });
  }
  return CommandRun([range](const ListStore& store) {
    primes_of(store, range, [](int64_t prime) { answer_line(prime); });
    return 0;
  });
}

Prepared prepare_ecarts(const CommandRequest& request) {
  Arguments arguments(request.arguments);
  const Range range = range_of(arguments);
  const int64_t difference = arguments.machine(2, 1, INT64_MAX);
  const int64_t minimum = arguments.size() > 3 ? arguments.machine(3, 2, INT64_MAX) : 2;
  if (arguments.refusal()) return *arguments.refusal();
  return CommandRun([range, difference, minimum](const ListStore& store) {
    RunLines lines(difference);
    runs_between(store, range.lo, range.hi, difference, minimum, lines);
    lines.finish();
    return 0;
  });
}
