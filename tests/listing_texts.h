// Expected texts of the listing dialogue (premier) and of its browsing
// sub-menu (affiche), built from the quoted strings of the program's dialogue,
// with the primes of each rank taken from the reference primality test.
#pragma once

#include <cstdint>
#include <string>

#include "primes_reference.h"

namespace listing {

// Plain decimal digits, without padding or grouping, so the builders below can put a number
// straight into a text that is compared exactly.
inline std::string num(int64_t value) { return std::to_string(value); }

// The prime of rank `rank` (2 has rank 1).
inline int64_t nth_prime(int64_t rank) {
  // Starts one below the first prime, since the loop increments before it tests. A rank of 0 or
  // less skips the loop and returns this 1, which is not a prime, so callers must pass ranks from
  // 1 up.
  int64_t n = 1;
  // Adds the result of the test to the count, which relies on it being 1 for a prime and 0
  // otherwise. For rank 3, n = 2 and 3 bring found to 2, 4 adds nothing, 5 makes it 3 and is
  // returned.
  for (int64_t found = 0; found < rank;) found += is_prime_reference(++n);
  return n;
}

// --- premier ------------------------------------------------------------

inline std::string banner(int64_t count, int64_t last) {
  // The parentheses matter: with braces, 107 would be taken as a character code and the rule would
  // shrink to two characters.
  return "\n" + std::string(107, '_') + "\n" +
         " \n  \t  *****  CALCUL DE NOMBRES PREMIERS  ***** : " +
         " \n \n \t  Le dernier nombre premier de la liste est  :    [ " + num(count) + " : " +
         num(last) + " ] ." +
         " \n \n \t  K etant un entier positif, vous pouvez saisir au debut et en cours "
         "d'utilisation : " +
         " \n \n \t \t [K] :   Pour afficher les K nombres premiers suivants le dernier de la "
         "liste. " +
         " \n \n \t \t [=K] :  Pour afficher le nombre premier de rang K. Ce rang, doit etre "
         "superieur a :  " +
         num(count) + " \n \n \t \t [-K] :  Pour afficher tous les nombres premiers superieurs a  " +
         num(last) + "  jusqu'a la valeur K . " +
         " \n \n \t \t [=-K] : Pour afficher le plus grand nombre premier superieur a  " +
         num(last) + " et inferieur a K " +
         " \n \n \t \t [*] :   Cette option permet d'afficher des nombres premiers isoles ou des "
         "sequences de nombres premiers, tous inferieurs au dernier du fichier." +
         " \n \t \t         Ces nombres etant ceux pre-enregistres ou ceux calcules et "
         "enregistres apres le lancement d'un des deux programmes : Decomposition ou Liste.  " +
         " \n \t \t         En fin de consultation on peut reprendre les calculs, a la suite du "
         "dernier nombre premier de la liste. " +
         " \n \n \t \t [0] :   Pour arreter les calculs. \n ";
}

// The prompt of a list of 2 and 3, without [*].
inline std::string fresh_prompt() {
  // Not ask() with [*] cut out: the blanks around [=-K] and before the question mark differ too,
  // so the two prompts are spelled out separately.
  return "\n \n \n \t [K]  ou  [-K]  ou  [=K]  ou   [=-K]  ou   [0]   ? : ";
}

// The "Dernier nombre calcule" line and the prompt with [*].
inline std::string ask(int64_t count, int64_t last) {
  return " \n \n \t  Dernier nombre calcule  :    [ " + num(count) + " : " + num(last) + " ] ." +
         "\n \n \n \t [K]  ou  [-K]  ou  [=K]  ou  [=-K]   ou   [*]  ou   [0]  ? : ";
}

// Written out instead of using entries(1, 2), which would put four blanks between the two brackets
// where this text has three.
inline std::string fresh_listing_header() {
  return " \n \n \t Liste des nombres premiers : "
         "  [ 1 : 2 ]   [ 2 : 3 ] ";
}

inline std::string listing_header() { return " \n \n \t Nombres premiers suivants :  "; }

// Takes only the rank and looks the prime up, so an expected pair cannot disagree with itself:
// entry(4) holds [ 4 : 7 ].
inline std::string entry(int64_t rank) {
  return "   [ " + num(rank) + " : " + num(nth_prime(rank)) + " ] ";
}

// The entries of ranks first to last, without any break.
inline std::string entries(int64_t first, int64_t last) {
  std::string text;
  // Both ends are included, and first above last gives an empty text. Each entry counts again from
  // 2, so high ranks cost time. A span that crosses a hundred needs two calls with kHundredBreak
  // between them, such as ranks 99 to 100, then 101 to 102.
  for (int64_t rank = first; rank <= last; ++rank) text += entry(rank);
  return text;
}

// The answer of [=K] and [=-K].
inline std::string answer(int64_t rank) {
  // For [=-K] the caller passes the rank of the prime expected, not K: with K = 30 that is 10,
  // shown as [ 10 : 29 ].
  return " \n \n \t " + num(rank) + " eme nombre premier : " + entry(rank);
}

// The break before ranks 101, 201, ...
inline constexpr const char* kHundredBreak = " \n \n \n ";

// --- affiche ------------------------------------------------------------

inline std::string browse_menu(int64_t count, int64_t last) {
  // Nothing here checks that last is the prime of rank count; the caller must pass a matching
  // pair, such as 5 and 11.
  return " \n \n \n \t AFFICHAGE DE SELECTIONS DES NOMBRES PREMIERS DEJA CALCULES ET "
         "ENREGISTRES. " +
         (" \n \n \t Le dernier nombre premier de la liste est \t [ " + num(count) + " : " +
          num(last) + " ] .") +
         " \n \n \t Voulez vous faire : " +
         " \n \n \t \t [1] - Voir un nombre premier dont le rang donne est inferieur a " +
         num(count) + " ? " +
         " \n \n \t \t [2] - Voir le plus grand nombre premier majore par un nombre inferieur a " +
         num(last) + " ? " +
         " \n \n \t \t [3] - Voir tous les nombres premiers dont les rangs sont compris entre "
         "deux limites inferieures a " +
         num(count) + " ? " +
         " \n \n \t \t [4] - Voir tous les nombres premiers compris entre deux bornes "
         "inferieures a " +
         num(last) + " ? " +
         " \n \n \t \t [5] - Chercher les nombres premiers consecutifs de difference fixee, "
         "compris entre deux bornes inferieures a " +
         num(last) + " ? " +
         " \n \n \t \t [0] - Reprendre les calculs des nombres premiers superieurs a " +
         num(last) + " de rang  " + num(count) + " ? " + "\n \n \n \t Quel est votre choix ? : ";
}

// The answer of [1] and [2].
inline std::string single(int64_t rank) {
  // Not built on entry(), whose three leading blanks would not match the single one after the tab
  // here.
  return " \n \n \t [ " + num(rank) + " : " + num(nth_prime(rank)) + " ] ";
}

// The leading blanks and line feeds differ from one prompt to the next and are part of the
// expected text, so they must not be evened out.
inline constexpr const char* kRankPrompt = " \n \n \t Rang du nombre ? : ";
inline constexpr const char* kBoundPrompt = "\n \n \t Majorant du nombre ? : ";
inline constexpr const char* kLowRankPrompt = "\n \n \t Plus petit rang ? : ";
inline constexpr const char* kHighRankPrompt = "\n \t Plus grand rang ? : ";
inline constexpr const char* kLowValuePrompt = "\n \n \t Minorant ? : ";
inline constexpr const char* kHighValuePrompt = "\n \n \t Majorant ? : ";
inline constexpr const char* kBetweenPrompts = " \n  ";
inline constexpr const char* kDifferencePrompt =
    "\n \n \t Difference entre les nombres premiers consecutifs cherches ? : ";
inline constexpr const char* kMinimumPrompt =
    " \n \n \t Minimum de nombres premiers consecutifs pour que l'affichage ait lieu ? : ";
inline constexpr const char* kRangeStart = " \n \n ";

// The two prompts of a pair of ranks or values.
inline std::string rank_pair_prompts() {
  // The conversion to std::string is needed because two const char* constants cannot be joined
  // with +.
  return std::string(kLowRankPrompt) + kBetweenPrompts + kHighRankPrompt;
}
inline std::string value_pair_prompts() {
  return std::string(kLowValuePrompt) + kBetweenPrompts + kHighValuePrompt;
}

// The line of a run of option [5]: its ordinal, then its entries.
inline std::string run_line(int64_t ordinal, int64_t first_rank, int64_t last_rank) {
  // The ranks are inclusive and the caller chooses them: for difference 2, the run 3, 5, 7 is
  // ranks 2 to 4.
  return " \n    " + num(ordinal) + "  :  " + entries(first_rank, last_rank);
}

}  // namespace listing
