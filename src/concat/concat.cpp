// The concatenation menu: its text, the choice read by controle mode 10, and
// the dispatch to the splits of one number or to the range search.
#include "concat/concat.h"

#include "concat/concat_n.h"
#include "concat/n_concat.h"
#include "ui/controle.h"

namespace {

constexpr const char* kMenu[] = {
    " \n \n \t  *****  CONCATENATIONS DE NOMBRES PREMIERS  ***** : ",
    "\n \n \t Que voulez-vous faire ? : \n ",
    "\n \n \t \t [1] - Savoir si un nombre N est une concatenation de nombres premiers ",
    "\n \n \t \t [2] - Trouver tous ces nombres N quelconques, compris entre 2 valeurs ? ",
    "\n \n \t \t [3] - Trouver tous ces nombres N premiers, compris entre 2 valeurs ? ",
    "\n \n \t \t [0] - Revenir au debut du programme ? ",
};

constexpr const char* kChoicePrompt = "\n \n \n \t Quel est votre choix ? : ";

}  // namespace

void concat(console::Console& console, int64_t ceiling, const ListStore& store) {
  for (;;) {
    for (const char* line : kMenu) console.out() << line;
    const int choix0 = ask_choice(console, Mode::concat_menu, kChoicePrompt);
    if (choix0 == 0) return;
    if (choix0 == 1) {
      concatN(console, ceiling, store);
    } else {
      Nconcat(console, choix0 == 3, ceiling, store);
    }
  }
}
