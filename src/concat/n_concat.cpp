// Nconcat: asks the bounds and the display choice (again while the bounds
// are reversed), then examines each number of the range with one split
// table sized for the upper bound, and prints the qualifying numbers and
// their total.
#include "concat/n_concat.h"

#include <cstdint>
#include <memory>

#include "concat/piece_tests.h"
#include "concat/splits.h"
#include "core/signals.h"
#include "primelist/growth_cost.h"
#include "ui/controle.h"

namespace {

struct Asked {
  NTL::ZZ debu;     // lower bound
  NTL::ZZ fin;      // upper bound
  bool count_only;  // the total alone, without the list
};

Asked ask_search(console::Console& console) {
  Asked search{NTL::ZZ(1), NTL::ZZ(0), false};
  while (search.debu > search.fin) {
    search.debu = ask_big_number(console, "\n \t Limite inferieure ? : ", Zero::refused);
    console.out() << " \n  ";
    search.fin = ask_big_number(console, "\n \t Limite superieure ? : ", Zero::refused);
    search.count_only =
        ask_choice(console, Mode::yes_no,
                   "\n \n \t  Afficher,  [1] L'effectif seulement / [0] Toute la liste : ? ") == 1;
    if (search.debu > search.fin) tell_bounds_order(console);
  }
  return search;
}

void print_total(console::Writer& out, int64_t w2, bool primes_only) {
  out << " \n \n \t Il y a  " << w2 << "  nombres "
      << (primes_only ? " premiers de ce type, chacun etant la concatenation d'au moins 2 "
                        "autres.\n "
                      : "de ce type. \n ");
}

// Examines every number of the search's range; Number is uint64_t when the
// upper bound fits in 64 bits, NTL::ZZ otherwise. Returns the number of
// qualifying numbers. `span` is the number of numbers in the range, for the
// progress line.
template <class Number>
int64_t examine_range(progress::Line& progress, const Number& debu, const Number& fin,
                      const ConcatSearch& search, PieceTests& tests, SplitTable& table, double span,
                      const ConcatFound& found) {
  // A prime is a split of itself: choice 3 wants a second split.
  const int64_t threshold = search.primes_only ? 2 : 1;
  int64_t w2 = 0;
  progress::RangeScan shown(progress);
  uint64_t done = 0;
  for (Number n = debu;; ++n) {
    // The progress line needs no finer steps than this; each number is a
    // safe point for an interruption.
    if (done % 1024 == 0) shown.reached(static_cast<double>(done) / span);
    ++done;
    signals::poll();
    if (!search.primes_only || tests.is_prime(n)) {
      table.build(n, tests);
      const int64_t w1 = table.count(search.full_counts ? INT64_MAX : threshold);
      if (w1 >= threshold) {
        ++w2;
        if (found) found(table.number(), w1);
      }
    }
    if (n == fin) break;  // fin may be the largest machine word
  }
  return w2;
}

}  // namespace

int64_t search_concatenations(progress::Line& progress, const ConcatSearch& search,
                              PrimeTests* walks, PieceTesting testing, const ConcatFound& found) {
  const bool machine = NTL::NumBits(search.fin) <= 64;
  // No piece of the range exceeds its upper bound.
  std::unique_ptr<PieceTests> tests = make_piece_tests(
      testing, walks, machine ? NTL::to_ulong(search.fin) : UINT64_MAX);
  SplitTable table(SplitTable::digit_count(search.fin));
  const double span = NTL::to_double(search.fin - search.debu + 1);
  if (machine) {
    return examine_range<uint64_t>(progress, NTL::to_ulong(search.debu), NTL::to_ulong(search.fin),
                                   search, *tests, table, span, found);
  }
  return examine_range<NTL::ZZ>(progress, search.debu, search.fin, search, *tests, table, span,
                                found);
}

void Nconcat(console::Console& console, bool primes_only, int64_t ceiling, const ListStore& store,
             PieceTesting testing) {
  PrimeTests walks(ceiling, store);
  console::Writer& out = console.out();
  for (;;) {
    const Asked asked = ask_search(console);
    // KEPT AS WRITTEN, here and below: the program's own texts, misspellings
    // ("convienent", "concanetations") and blanks included.
    if (!asked.count_only) {
      out << " \n \n \t Entre " << asked.debu << " et " << asked.fin
          << "   les  nombres qui convienent sont : ";
    }
    ConcatFound shown;
    if (!asked.count_only) {
      shown = [&out](std::string_view number, int64_t splits) {
        out << number << "[" << splits << "]  ";
      };
    }
    const ConcatSearch search{asked.debu, asked.fin, primes_only, !asked.count_only};
    int64_t w2 = 0;
    // A search whose growth of the list cannot fit stops there, before that
    // growth writes anything, and the bounds are asked again.
    if (!growth_fits(store.events(), [&] {
          w2 = search_concatenations(console.progress(), search, &walks, testing, shown);
        })) {
      continue;
    }
    print_total(out, w2, primes_only);
    if (!asked.count_only) {
      out << " \n \t Entre crochet apres chaque nombre : l'effectif des concanetations "
             "differentes possibles. "
          << " \n \t Un nombre premier etant comptabilise comme une concanetation de lui meme. "
             "\n \n  ";
    }
    return;
  }
}
