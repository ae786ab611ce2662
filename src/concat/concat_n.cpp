// concatN: reads N, tests every piece of its digits, then prints each split
// as it is enumerated, and the number of splits.
#include "concat/concat_n.h"

#include <memory>

#include "concat/piece_tests.h"
#include "concat/splits.h"
#include "primelist/growth_cost.h"
#include "ui/controle.h"

namespace {

constexpr const char* kNumberPrompt = " \n \n \n \t N ? : ";
// KEPT AS WRITTEN: the program's own texts, misspellings ("concanetation")
// and blanks included; users and their scripts read them byte for byte.
constexpr const char* kCountText =
    " \n \n \t  Effectif des concanetations differentes possibles = ";
constexpr const char* kSelfText =
    " \n \n \t  Un nombre premier est comptabilise comme une concanetation de lui meme. \n \n ";
constexpr const char* kAgainPrompt = "\n \n \t Nouvelle valeur de N ? Oui [1] , Non [0] : ";

// " ( 31 37 ) ": each piece with its leading zeros, followed by one blank.
bool print_split(console::Writer& out, const SplitTable& split) {
  out << " ( ";
  for (int h = 1; h <= split.pieces(); ++h) out << split.piece(h) << " ";
  out << ") ";
  return true;
}

}  // namespace

int64_t each_split(const NTL::ZZ& n, PieceTests& tests, const SplitTable::SplitVisitor& visit) {
  SplitTable table(SplitTable::digit_count(n));
  table.build(n, tests);
  return table.enumerate(visit);
}

void concatN(console::Console& console, int64_t ceiling, const ListStore& store,
             PieceTesting testing) {
  PrimeTests walks(ceiling, store);
  // One number's pieces are too few to pay for a sieve.
  std::unique_ptr<PieceTests> tests = make_piece_tests(testing, &walks, 0);
  for (int recalc = 1; recalc == 1;) {
    NTL::ZZ P2 = ask_big_number(console, kNumberPrompt, Zero::refused);
    // The pieces are tested, and the list grown, before anything is shown:
    // a number whose growth cannot fit is asked again.
    SplitTable table(SplitTable::digit_count(P2));
    if (!growth_fits(store.events(), [&] { table.build(P2, *tests); })) continue;
    console::Writer& out = console.out();
    out << "\n  Pour  " << P2 << " : ";
    int64_t w1 = table.enumerate(
        [&out](const SplitTable& split) { return print_split(out, split); });
    out << kCountText << w1 << kSelfText;
    recalc = ask_choice(console, Mode::yes_no, kAgainPrompt);
  }
}
