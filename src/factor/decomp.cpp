// The dialogue of the factorisation: the prompts and the printed result of
// each factorisation (factorise.h).
#include "factor/decomp.h"

#include <string>

#include "factor/factorise.h"
#include "primelist/growth_cost.h"
#include "primelist/list_file.h"
#include "ui/console.h"
#include "ui/controle.h"

namespace {

constexpr const char* kTitle =
    " \n \n \t *****  DECOMPOSITION D'UN ENTIER N EN FACTEURS PREMIERS.  ***** ";
constexpr const char* kNumberPrompt = " \n \n \n \t N ? : ";
constexpr const char* kAgainPrompt = "\n \n \t Nouvelle valeur de N ? Oui [1] , Non [0] : ";

// "(p)" or "(p)^e", joined by " X "; or the prime message.
void print_result(console::Writer& out, const NTL::ZZ& n,
                  const std::vector<BigPrimePower>& factors) {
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

// One number: factorised without holding the list (by `ready`'s child
// beyond 64 bits), which then grows under the lock as the walk would have
// grown it; a number whose growth cannot
// fit is asked again. Returns the answer to the question that follows (1:
// another number).
int factorise_one(console::Console& console, ListFile& list, int64_t ceiling,
                  ReadyFactoring& ready) {
  NTL::ZZ n;
  Factorisation done;
  do {
    ready.get_ready();
    n = ask_big_number(console, kNumberPrompt, Zero::refused);
  } while (
      !growth_fits(list.events(), [&] { done = factorise(console, list, n, ceiling, &ready); }));
  print_result(console.out(), n, done.factors);
  tell_ceiling(console, done);
  return ask_choice(console, Mode::yes_no, kAgainPrompt);
}

}  // namespace

void decomp(console::Console& console, int64_t ceiling, const ListStore& store) {
  ListFile list(ListFile::Mode::read_append, store);
  console.out() << "\n" << std::string(107, '_') << kTitle;
  // Its child loads the libraries while the person types N.
  ReadyFactoring ready;
  for (int recalc = 1; recalc == 1;) recalc = factorise_one(console, list, ceiling, ready);
}
