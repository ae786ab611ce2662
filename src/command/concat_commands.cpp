// estpremier N, decoupages N and concatenations A B [--premiers]: the
// primality of one number and the splits of digits into primes, with the
// piece tests of the concatenation menu [4] (concat/piece_tests.h).
#include <memory>

#include "command/arguments.h"
#include "command/preparers.h"
#include "concat/concat_n.h"
#include "concat/n_concat.h"
#include "concat/piece_tests.h"
#include "ui/console.h"

Prepared prepare_estpremier(const CommandRequest& request) {
  Arguments arguments(request.arguments);
  const NTL::ZZ n = arguments.big(0, 0);
  if (arguments.refusal()) return *arguments.refusal();
  const int64_t ceiling = request.ceiling;
  return CommandRun([n, ceiling](const ListStore& store) {
    PrimeTests walks(ceiling, store);
    const bool prime = make_piece_tests(PieceTesting::walk_to_extend, walks, 0)->is_prime(n);
    console::out() << (prime ? "oui\n" : "non\n");
    return prime ? 0 : 1;
  });
}

Prepared prepare_decoupages(const CommandRequest& request) {
  Arguments arguments(request.arguments);
  const NTL::ZZ n = arguments.big(0, 1);
  if (arguments.refusal()) return *arguments.refusal();
  const int64_t ceiling = request.ceiling;
  return CommandRun([n, ceiling](const ListStore& store) {
    PrimeTests walks(ceiling, store);
    std::unique_ptr<PieceTests> tests = make_piece_tests(PieceTesting::walk_to_extend, walks, 0);
    each_split(n, *tests, [](const SplitTable& split) {
      console::Writer& out = console::out();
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
  const int64_t ceiling = request.ceiling;
  return CommandRun([search, ceiling](const ListStore& store) {
    PrimeTests walks(ceiling, store);
    search_concatenations(
        search, walks, PieceTesting::walk_to_extend,
        [](std::string_view number, int64_t) { console::out() << number << '\n'; });
    return 0;
  });
}
