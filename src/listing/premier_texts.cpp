// The texts of premier, quoted exactly as the program has always printed them.
#include "listing/premier_texts.h"

#include <string>

#include "listing/ranked_entry.h"

// Both numbers come from one header reading, so the limits quoted for [=K], [-K] and [=-K]
// describe the same list as the opening line.
void print_banner(console::Writer& out, int64_t count, int64_t last) {
  out << "\n"
      << std::string(107, '_') << "\n"
      << " \n  \t  *****  CALCUL DE NOMBRES PREMIERS  ***** : "
      << " \n \n \t  Le dernier nombre premier de la liste est  :    [ " << count << " : " << last
      << " ] ."
      << " \n \n \t  K etant un entier positif, vous pouvez saisir au debut et en cours "
         "d'utilisation : "
      << " \n \n \t \t [K] :   Pour afficher les K nombres premiers suivants le dernier de la "
         "liste. "
      << " \n \n \t \t [=K] :  Pour afficher le nombre premier de rang K. Ce rang, doit etre "
         "superieur a :  "
      << count << " \n \n \t \t [-K] :  Pour afficher tous les nombres premiers superieurs a  "
      << last << "  jusqu'a la valeur K . "
      << " \n \n \t \t [=-K] : Pour afficher le plus grand nombre premier superieur a  " << last
      << " et inferieur a K "
      << " \n \n \t \t [*] :   Cette option permet d'afficher des nombres premiers isoles ou des "
         "sequences de nombres premiers, tous inferieurs au dernier du fichier."
      << " \n \t \t         Ces nombres etant ceux pre-enregistres ou ceux calcules et "
         "enregistres apres le lancement d'un des deux programmes : Decomposition ou Liste.  "
      << " \n \t \t         En fin de consultation on peut reprendre les calculs, a la suite du "
         "dernier nombre premier de la liste. "
      << " \n \n \t \t [0] :   Pour arreter les calculs. \n ";
}

// Both results are string literals, so the pointer stays valid and must not be freed. The flag has
// to match the one that decides whether "*" is accepted; ask() derives both from the same count.
const char* command_prompt(bool browse_offered) {
  return browse_offered
             ? "\n \n \n \t [K]  ou  [-K]  ou  [=K]  ou  [=-K]   ou   [*]  ou   [0]  ? : "
             : "\n \n \n \t [K]  ou  [-K]  ou  [=K]  ou   [=-K]  ou   [0]   ? : ";
}

void print_last_computed(console::Writer& out, int64_t count, int64_t last) {
  out << " \n \n \t  Dernier nombre calcule  :    [ " << count << " : " << last << " ] .";
}

void print_listing_header(console::Writer& out, int64_t count) {
  // The count must be the one before the growth, since the entries that follow start just after
  // it. At count 2 they would begin with [ 3 : 5 ], so 2 and 3 are written here; at count 4 they
  // begin at rank 5.
  if (count == 2) {
    out << " \n \n \t Liste des nombres premiers : "
        << "  [ 1 : 2 ]   [ 2 : 3 ] ";
  } else {
    out << " \n \n \t Nombres premiers suivants :  ";
  }
}

// For [=-K] the rank can be one below the count: with K = 10, growth stops at 11, rank 5, and the
// caller passes 4 and 7.
void print_ranked_answer(console::Writer& out, int64_t rank, int64_t prime) {
  out << " \n \n \t " << rank << " eme nombre premier : ";
  print_entry(out, rank, prime);
}
