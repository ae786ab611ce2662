// Nconcat: asks the bounds and the display choice (again while the bounds
// are reversed), then examines each number of the range with one split
// table sized for the upper bound, and prints the qualifying numbers and
// their total.
#include "concat/n_concat.h"

#include <cstring>

#include "base/console.h"
#include "base/controle.h"
#include "base/globals.h"
#include "base/progress.h"
#include "concat/prem.h"
#include "concat/splits.h"

namespace {

struct Search {
  NTL::ZZ debu;     // lower bound
  NTL::ZZ fin;      // upper bound
  bool count_only;  // the total alone, without the list
};

Search ask_search() {
  Search search{NTL::ZZ(1), NTL::ZZ(0), false};
  while (search.debu > search.fin) {
    search.debu = ask_big_number("\n \t Limite inferieure ? : ", Zero::refused);
    console::out() << " \n  ";
    search.fin = ask_big_number("\n \t Limite superieure ? : ", Zero::refused);
    search.count_only =
        ask_choice(Mode::yes_no,
                   "\n \n \t  Afficher,  [1] L'effectif seulement / [0] Toute la liste : ? ") == 1;
    if (search.debu > search.fin) tell_bounds_order();
  }
  return search;
}

void print_total(int64_t w2, bool primes_only) {
  console::out() << " \n \n \t Il y a  " << w2 << "  nombres "
                 << (primes_only
                         ? " premiers de ce type, chacun etant la concatenation d'au moins 2 "
                           "autres.\n "
                         : "de ce type. \n ");
}

}  // namespace

int Nconcat() {
  PrimeTests tests;
  Search search = ask_search();
  const bool primes_only = choix0 == 3;
  // A prime is a split of itself: choice 3 wants a second split.
  const int64_t threshold = primes_only ? 2 : 1;
  SplitTable table(SplitTable::digit_count(search.fin));
  auto is_prime = [&tests](const NTL::ZZ& piece) { return tests.is_prime(piece); };
  console::Writer& out = console::out();
  if (!search.count_only) {
    out << " \n \n \t Entre " << search.debu << " et " << search.fin
        << "   les  nombres qui convienent sont : ";
  }
  int64_t w2 = 0;
  progress::RangeScan shown;
  const double span = NTL::to_double(search.fin - search.debu + 1);
  for (NTL::ZZ n = search.debu; n <= search.fin; ++n) {
    shown.reached(NTL::to_double(n - search.debu) / span);
    if (primes_only && !is_prime(n)) continue;
    table.build(n, is_prime);
    int64_t seen = 0;
    int64_t w1 = table.enumerate(
        [&](const SplitTable&) { return !search.count_only || ++seen < threshold; });
    if (w1 < threshold) continue;
    ++w2;
    if (!search.count_only) out << n << "[" << w1 << "]  ";
  }
  print_total(w2, primes_only);
  if (!search.count_only) {
    out << " \n \t Entre crochet apres chaque nombre : l'effectif des concanetations "
           "differentes possibles. "
        << " \n \t Un nombre premier etant comptabilise comme une concanetation de lui meme. "
           "\n \n  ";
  }
  return 1;
}
