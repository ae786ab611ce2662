// The main menu: its text, the choice read by controle mode 6 and the table
// that dispatches each choice to its operation.
//
// How to add a menu entry:
//  1) Write the operation as `void name(console::Console& console, ...,
//     const ListStore& store)` in its own folder and declare it in that
//     folder's header: it takes the console it speaks on, the store (the
//     list's events and layout) and whatever it needs of the command line's
//     settings (the ceiling, say) as arguments.
//  2) Include that header below and call it from run_operation, under the
//     number of its choice, with `console`, `store` and the settings it
//     takes.
//  3) Add its line to the menu text in show_menu() and widen the range of
//     choices that controle mode 6 accepts (ui/controle.cpp). Modes 6 and
//     8 share one rule there: give mode 6 a rule of its own first, or the
//     browsing menu of [2] would accept the new choice too.
#include "app/menu.h"

#include <string>

#include "app/explanation.h"
#include "concat/concat.h"
#include "core/program_end.h"
#include "core/signals.h"
#include "factor/decomp.h"
#include "listing/premier.h"
#include "primelist/header.h"
#include "primelist/list_file.h"
#include "primelist/peek_header.h"
#include "range/liste.h"
#include "ui/console.h"
#include "ui/controle.h"

namespace {

// The operation of each choice from [1]; [0] ends the program.
void run_operation(console::Console& console, int choice, const Settings& settings,
                   const ListStore& store) {
  switch (choice) {
    case 1:
      decomp(console, settings.ceiling, store);  // factorisation
      break;
    case 2:
      premier(console, store);  // listing primes with ranks
      break;
    case 3:
      liste(console, store);  // primes between two bounds
      break;
    case 4:
      concat(console, settings.ceiling, store);  // concatenation menu
      break;
    default: explanation(console.out());  // [5]
  }
}

constexpr const char* kChoicePrompt = "\n \n \n \t Quel est votre choix ? : ";

void show_menu(console::Writer& out) {
  static const std::string kMenu =
      std::string(
          " \n   POUR MODIFIER LA TAILLE DU TEXTE ET DE LA FENETRE : "
          "[TOUCHE CTRL] + [MOLETTE DE LA SOURIS]. \n ") +
      "\n" + std::string(107, '_') + "\n" + std::string(107, '*') + "\n" +
      " \n  \t  *****  CALCUL DE NOMBRES PREMIERS  ***** : "
      "\n \n \t Que voulez-vous faire ? : \n "
      "\n \n \t \t [1] - Decomposer un nombre en facteurs premiers ? "
      "\n \n \t \t [2] - Lister les nombres premiers avec leurs rangs ? "
      "\n \n \t \t [3] - Afficher les nombres premiers compris entre deux bornes "
      "(sans leurs rangs) ? "
      "\n \n \t \t [4] - Concatenation de nombres premiers ? "
      "\n \n \t \t [5] - Afficher des explications ? "
      "\n \n \t \t [0] - Fermer le programme ? ";
  out << kMenu;
}

// After Ctrl-C stopped a computation: the list has saved itself on the way
// out of the operation, so the header tells how far it got.
void tell_cancelled(console::Console& console, const ListStore& store, ConsoleEvents& events) {
  // A list that could not save itself ends the program as it would have.
  if (std::optional<ListError> failure = events.take_failure()) throw *failure;
  console.out().flush();
  console.progress().activity();
  ListFile list(ListFile::Mode::read_only, store);
  const Header header = peek_header(list);
  // A line of its own: the output may have stopped in the middle of one.
  console.tell("\n  Calcul interrompu : la liste compte " + std::to_string(header.count) +
               " nombres premiers, le dernier est " + std::to_string(header.last) + ".");
}

}  // namespace

void run_main_menu(console::Console& console, const Settings& settings, const ListStore& store,
                   ConsoleEvents& events) {
  for (;;) {
    show_menu(console.out());
    int choix = ask_choice(console, Mode::main_menu, kChoicePrompt);
    if (choix == 0) end_program(kExitQuit);
    try {
      signals::Cancellable cancellable(console.person_at_terminal());
      run_operation(console, choix, settings, store);
    } catch (const signals::Cancelled&) {
      tell_cancelled(console, store, events);
    }
  }
}
