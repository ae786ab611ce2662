// The dialogue of the factorisation: the prompts, the printed result and the
// list bookkeeping of one factorisation (lock, growth, header). The factors
// come from the library (core/factor_library.h), and the list grows as trial
// division (trial_division.h) would have grown it, up to the ceiling.
#include "factor/decomp.h"

#include <string>

#include "core/big_decimal.h"
#include "core/factor_library.h"
#include "core/saturated.h"
#include "factor/walk_bound.h"
#include "primelist/list_file.h"
#include "primelist/unit.h"
#include "primelist/walk_end.h"
#include "ui/console.h"
#include "ui/controle.h"
#include "ui/progress.h"

namespace {

constexpr const char* kTitle =
    " \n \n \t *****  DECOMPOSITION D'UN ENTIER N EN FACTEURS PREMIERS.  ***** ";
constexpr const char* kNumberPrompt = " \n \n \n \t N ? : ";
constexpr const char* kAgainPrompt = "\n \n \t Nouvelle valeur de N ? Oui [1] , Non [0] : ";

// "(p)" or "(p)^e", joined by " X "; or the prime message.
void print_result(const NTL::ZZ& n, const std::vector<BigPrimePower>& factors) {
  console::Writer& out = console::out();
  out << " \n \n \t " << n;
  if (factors.size() == 1 && factors[0].exponent == 1) {
    out << "  est un nombre premier. ";
    return;
  }
  out << " =  ";
  const char* separator = "";
  for (const BigPrimePower& power : factors) {
    out << separator << "(" << power.prime << ")";
    if (power.exponent != 1) out << "^" << power.exponent;
    separator = " X ";
  }
}

// Said at a terminal when the ceiling held the list back, on a line of its
// own after the result.
void tell_ceiling(const WalkEnd& end, const NTL::ZZ& bound) {
  console::out().flush();
  console::tell("\nLa liste s'arrete au plafond de " + std::to_string(end.ceiling) +
                " : la division par essais l'aurait prolongee jusqu'au premier nombre premier "
                "superieur ou egal a " +
                big_to_decimal(bound) + ".");
}

std::vector<BigPrimePower> factors_of(const NTL::ZZ& n) {
  console::out().flush();
  progress::FactorSearch shown(static_cast<long>(big_to_decimal(n).size()));
  return factor_completely(n);
}

// One number: factorised without holding the list, which then grows under
// the lock as the walk would have grown it. Returns the answer to the
// question that follows (1: another number).
int factorise_one(ListFile& list, int64_t ceiling) {
  const NTL::ZZ n = ask_big_number(kNumberPrompt, Zero::refused);
  const std::vector<BigPrimePower> factors = factors_of(n);
  const NTL::ZZ bound = trial_division_bound(factors);

  WalkEnd end;
  {
    Unit unit(list);
    end = grow_to_walk_end(list, unit.header(), saturated(bound), ceiling);
    print_result(n, factors);
  }
  if (!end.reached) tell_ceiling(end, bound);

  return ask_choice(Mode::yes_no, kAgainPrompt);
}

}  // namespace

void decomp(int64_t ceiling, const ListStore& store) {
  ListFile list(ListFile::Mode::read_append, store);
  console::out() << "\n" << std::string(107, '_') << kTitle;
  for (int recalc = 1; recalc == 1;) recalc = factorise_one(list, ceiling);
}
