// The dialogue of the factorisation: the prompts, the printed result and the
// list bookkeeping of one factorisation (lock, walk, header), around the
// trial division itself (trial_division.h).
#include "factor/decomp.h"

#include <cstring>
#include <string>

#include "base/console.h"
#include "base/controle.h"
#include "base/globals.h"
#include "factor/trial_division.h"
#include "primelist/list_file.h"
#include "primelist/walk.h"

namespace {

constexpr const char* kTitle =
    " \n \n \t *****  DECOMPOSITION D'UN ENTIER N EN FACTEURS PREMIERS.  ***** ";
constexpr const char* kNumberPrompt = " \n \n \n \t N ? : ";
constexpr const char* kAgainPrompt = "\n \n \t Nouvelle valeur de N ? Oui [1] , Non [0] : ";

// "(p)" or "(p)^e", the entries joined by " X ", the cofactor last.
void print_result(const NTL::ZZ& n, const Factorisation& factors) {
  console::Writer& out = console::out();
  out << " \n \n \t " << n;
  if (factors.number_is_prime()) {
    out << "  est un nombre premier. ";
    return;
  }
  out << " =  ";
  const char* separator = "";
  for (const PrimePower& power : factors.powers) {
    out << separator << "(" << power.prime << ")";
    if (power.exponent != 1) out << "^" << power.exponent;
    separator = " X ";
  }
  if (!NTL::IsZero(factors.cofactor)) out << separator << "(" << factors.cofactor << ")";
}

// One number: asked without holding the list, then factorised under the lock
// with one walk, whose end counts in NN1.txt the primes it appended.
void factorise_one(ListFile& list) {
  const NTL::ZZ n = ask_big_number(kNumberPrompt, Zero::refused);
  S = n;

  Walk walk(list, list.begin());
  const Factorisation factors = trial_division(S, walk);
  print_result(n, factors);
  walk.end();
  list.end();

  recalc = ask_choice(Mode::yes_no, kAgainPrompt);
}

}  // namespace

int decomp() {
  recalc = 1;
  ListFile list(ListFile::Mode::read_append);
  console::out() << "\n" << std::string(107, '_') << kTitle;
  while (recalc == 1) factorise_one(list);
  return 1;
}
