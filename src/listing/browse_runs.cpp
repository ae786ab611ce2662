// Browse query [5]: the runs of consecutive primes with a fixed difference
// (runs.h), each printed with the ordinal of its first pair.
#include <cstdint>

#include "listing/browse_ask.h"
#include "listing/browse_queries.h"
#include "listing/ranked_entry.h"
#include "listing/ranked_reader.h"
#include "listing/runs.h"
#include "ui/console.h"

namespace {

class PrintedRuns : public RunSink {
 public:
  PrintedRuns(console::Writer& out, int64_t difference) : out_(out), difference_(difference) {}

  // The ordinal of the run's first pair among the `pairs` met so far, then
  // its primes.
  void reached(const Run& run, int64_t pairs) override {
    out_ << " \n    " << pairs - run.length + 2 << "  :  ";
    for (int64_t i = 0; i < run.length; ++i) {
      print_entry(out_, run.first_rank + i, run.first_prime + i * difference_);
    }
  }

  void extended(int64_t rank, int64_t prime) override { print_entry(out_, rank, prime); }

 private:
  console::Writer& out_;
  int64_t difference_;
};

}  // namespace

void show_runs(console::Console& console, ListFile& list, Header recorded) {
  Bounds values = ask_ordered(console,
                              "\n \n \t Minorant ? : ", "\n \n \t Majorant ? : ", recorded.last);
  int64_t difference = ask_within(
      console, "\n \n \t Difference entre les nombres premiers consecutifs cherches ? : ", 1,
      INT64_MAX);
  int64_t minimum = ask_within(
      console,
      " \n \n \t Minimum de nombres premiers consecutifs pour que l'affichage ait lieu ? : ", 2,
      INT64_MAX);
  RankedReader reader(list, recorded.count);
  reader.go_to_first_at_least(values.low);
  console.out() << " \n \n "
                << " \n \n ";
  PrintedRuns printed(console.out(), difference);
  find_runs(reader, values.high, difference, minimum, printed);
}
