// The menu of affiche, quoted exactly as the program has always printed it.
#include "listing/browse_menu.h"

// `count` is the limit quoted for the rank choices [1] and [3], `last` the one for the value
// choices [2], [4] and [5]; the heading and [0] show both. The bracketed digits are the indexes
// affiche uses in kQueries, with 0 leaving its loop, so renumbering a line means reordering that
// table. No line break ends the text, since kBrowseChoicePrompt starts with its own.
void print_browse_menu(console::Writer& out, int64_t count, int64_t last) {
  out << " \n \n \n \t AFFICHAGE DE SELECTIONS DES NOMBRES PREMIERS DEJA CALCULES ET ENREGISTRES. "
      << " \n \n \t Le dernier nombre premier de la liste est \t [ " << count << " : " << last
      << " ] ."
      << " \n \n \t Voulez vous faire : "
      << " \n \n \t \t [1] - Voir un nombre premier dont le rang donne est inferieur a " << count
      << " ? "
      << " \n \n \t \t [2] - Voir le plus grand nombre premier majore par un nombre inferieur a "
      << last << " ? "
      << " \n \n \t \t [3] - Voir tous les nombres premiers dont les rangs sont compris entre "
         "deux limites inferieures a "
      << count << " ? "
      << " \n \n \t \t [4] - Voir tous les nombres premiers compris entre deux bornes "
         "inferieures a "
      << last << " ? "
      << " \n \n \t \t [5] - Chercher les nombres premiers consecutifs de difference fixee, "
         "compris entre deux bornes inferieures a "
      << last << " ? "
      << " \n \n \t \t [0] - Reprendre les calculs des nombres premiers superieurs a " << last
      << " de rang  " << count << " ? ";
}
