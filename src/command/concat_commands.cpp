// estpremier N, decoupages N and concatenations A B [--premiers]: the
// primality of one number and the splits of digits into primes, with the
// piece tests of the concatenation menu [4] (concat/piece_tests.h): with
// --etendre their walks grow the list as the menu's do; without, no piece
// walks, and the list is left alone.
#include <memory>
#include <optional>

#include "command/arguments.h"
#include "command/preparers.h"
#include "concat/concat_n.h"
#include "concat/n_concat.h"
#include "concat/piece_tests.h"
#include "ui/console.h"

namespace {

// How a command's pieces are tested: with walks that grow the list up to
// `ceiling` (--etendre), or without walks.
struct Walking {
  bool extend;
  int64_t ceiling;
};

Walking walking(const CommandRequest& request) { return {request.extend, request.ceiling}; }

// The walks of one run's piece tests: on the list with --etendre, none
// without.
class CommandWalks {
 public:
  CommandWalks(Walking walking, const ListStore& store) {
    if (walking.extend) walks_.emplace(walking.ceiling, store);
  }
  PieceTesting testing() const {
    return walks_ ? PieceTesting::walk_to_extend : PieceTesting::without_walks;
  }
  PrimeTests* walks() { return walks_ ? &*walks_ : nullptr; }

 private:
  std::optional<PrimeTests> walks_;
};

}  // namespace

Prepared prepare_estpremier(const CommandRequest& request) {
  Arguments arguments(request.arguments);
  const NTL::ZZ n = arguments.big(0, 0);
  if (arguments.refusal()) return *arguments.refusal();
  return CommandRun([n, how = walking(request)](console::Console& console, const ListStore& store) {
    CommandWalks run(how, store);
    const bool prime = make_piece_tests(run.testing(), run.walks(), 0)->is_prime(n);
    console.out() << (prime ? "oui\n" : "non\n");
    return prime ? 0 : 1;
  });
}

Prepared prepare_decoupages(const CommandRequest& request) {
  Arguments arguments(request.arguments);
  const NTL::ZZ n = arguments.big(0, 1);
  if (arguments.refusal()) return *arguments.refusal();
  return CommandRun([n, how = walking(request)](console::Console& console, const ListStore& store) {
    CommandWalks run(how, store);
    std::unique_ptr<PieceTests> tests = make_piece_tests(run.testing(), run.walks(), 0);
    console::Writer& out = console.out();
    each_split(n, *tests, [&out](const SplitTable& split) {
      for (int h = 1; h <= split.pieces(); ++h) out << (h > 1 ? " " : "") << split.piece(h);
      out << '\n';
      return true;
    });
    return 0;
  });
}

Prepared prepare_concatenations(const CommandRequest& request) {
  Arguments arguments(request.arguments);
  ConcatSearch search{arguments.big(0, 1), arguments.big(1, 1), request.primes_only, false};
  if (!arguments.refusal()) arguments.ordered(search.debu <= search.fin);
  if (arguments.refusal()) return *arguments.refusal();
  return CommandRun(
      [search, how = walking(request)](console::Console& console, const ListStore& store) {
        CommandWalks run(how, store);
        console::Writer& out = console.out();
        search_concatenations(console.progress(), search, run.walks(), run.testing(),
                              [&out](std::string_view number, int64_t) { out << number << '\n'; });
        return 0;
      });
}
