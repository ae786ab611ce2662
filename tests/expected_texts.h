// Every text the tests expect from the program, built from the quoted
// strings of its dialogues: the main menu and [5], the prompts and answers of
// [1] to [4] and of the browsing sub-menu, and the sentences on standard
// error. The primes of each rank come from the reference primality test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "primes_reference.h"

namespace texts {

// The two list files as start-up creates them.
inline constexpr const char* kInitialList = "2 3 ";
inline constexpr const char* kInitialHeader = "2 3";

inline std::string num(int64_t value) { return std::to_string(value); }

// The prime of rank `rank` (2 has rank 1).
inline int64_t nth_prime(int64_t rank) {
  int64_t n = 1;
  for (int64_t found = 0; found < rank;) found += is_prime_reference(++n);
  return n;
}

// --- The main menu and its [5] ----------------------------------------------

// A line end, 107 times `c`, a line end.
inline std::string rule(char c) { return std::string(1, '\n') + std::string(107, c) + "\n"; }

inline std::string menu() {
  return std::string(
             " \n   POUR MODIFIER LA TAILLE DU TEXTE ET DE LA FENETRE : [TOUCHE CTRL] + "
             "[MOLETTE DE LA SOURIS]. \n ") +
         rule('_') + (std::string(107, '*') + "\n") +
         " \n  \t  *****  CALCUL DE NOMBRES PREMIERS  ***** : "
         "\n \n \t Que voulez-vous faire ? : \n "
         "\n \n \t \t [1] - Decomposer un nombre en facteurs premiers ? "
         "\n \n \t \t [2] - Lister les nombres premiers avec leurs rangs ? "
         "\n \n \t \t [3] - Afficher les nombres premiers compris entre deux bornes (sans leurs "
         "rangs) ? "
         "\n \n \t \t [4] - Concatenation de nombres premiers ? "
         "\n \n \t \t [5] - Afficher des explications ? "
         "\n \n \t \t [0] - Fermer le programme ? ";
}

// The prompt of the main menu and of the concatenation menu.
inline const std::string kChoicePrompt = "\n \n \n \t Quel est votre choix ? : ";

inline std::string main_menu() { return menu() + kChoicePrompt; }

// The text of [5] with its three line ends.
std::string explanation();

// --- [1] factorisation -------------------------------------------------------

inline const std::string kDecompTitle =
    std::string(1, '\n') + std::string(107, '_') +
    " \n \n \t *****  DECOMPOSITION D'UN ENTIER N EN FACTEURS PREMIERS.  ***** ";
// The number prompt and the question after it, of [1] and of [4] [1].
inline const std::string kNumberPrompt = " \n \n \n \t N ? : ";
inline const std::string kAgainPrompt = "\n \n \t Nouvelle valeur de N ? Oui [1] , Non [0] : ";

// One factorisation as printed: the prompt, the result line, the question.
inline std::string factorisation(const std::string& result) {
  return kNumberPrompt + " \n \n \t " + result + kAgainPrompt;
}

// --- [3] primes between two bounds -------------------------------------------

// The bound prompts of [3] and of [4] [2] and [3].
inline const std::string kLowerPrompt = "\n \t Limite inferieure ? : ";
inline const std::string kUpperPrompt = "\n \t Limite superieure ? : ";
inline const std::string kRangeDisplayPrompt =
    "\n \n \t Afficher,  [1] L'effectif seulement / [0] Toute la liste : ? ";
inline const std::string kRangeHeading =
    " \n \n \t  Entre ces limites, les nombres premiers sont : ";

// What [3] asks, from the choice to the display question.
inline std::string range_questions() {
  return " \n " + kLowerPrompt + " \n  " + kUpperPrompt + kRangeDisplayPrompt;
}

inline std::string range_count_line(const std::string& count) {
  return " \n \n \t  Il y a  " + count + "  nombres premiers entre ces limites. \n \n \n ";
}

inline std::string range_items(const std::vector<int64_t>& primes) {
  std::string text;
  for (int64_t p : primes) {
    text += ' ';
    text += std::to_string(p);
    text += " , ";
  }
  return text;
}

// --- [4] concatenations -------------------------------------------------------

inline const std::string kConcatDisplayPrompt =
    "\n \n \t  Afficher,  [1] L'effectif seulement / [0] Toute la liste : ? ";

inline std::string concat_menu() {
  return " \n \n \t  *****  CONCATENATIONS DE NOMBRES PREMIERS  ***** : "
         "\n \n \t Que voulez-vous faire ? : \n "
         "\n \n \t \t [1] - Savoir si un nombre N est une concatenation de nombres premiers "
         "\n \n \t \t [2] - Trouver tous ces nombres N quelconques, compris entre 2 valeurs ? "
         "\n \n \t \t [3] - Trouver tous ces nombres N premiers, compris entre 2 valeurs ? "
         "\n \n \t \t [0] - Revenir au debut du programme ? " +
         kChoicePrompt;
}

// What [4] [1] prints for one number once it is read.
inline std::string splits_text(const std::string& n, const std::vector<std::string>& splits) {
  std::string text = "\n  Pour  " + n + " : ";
  for (const std::string& split : splits) text += " ( " + split + " ) ";
  return text + " \n \n \t  Effectif des concanetations differentes possibles = " +
         std::to_string(splits.size()) +
         " \n \n \t  Un nombre premier est comptabilise comme une concanetation de lui meme. "
         "\n \n " +
         kAgainPrompt;
}

inline std::string search_questions() {
  return kLowerPrompt + " \n  " + kUpperPrompt + kConcatDisplayPrompt;
}

// What [4] [2] and [3] print once the bounds and the display choice are accepted.
inline std::string search_text(int choice, const std::string& lo, const std::string& hi,
                               bool count_only, const std::string& found, int total) {
  std::string text;
  if (!count_only) {
    text += " \n \n \t Entre " + lo + " et " + hi +
            "   les  nombres qui convienent sont : " + found;
  }
  text += " \n \n \t Il y a  " + std::to_string(total) + "  nombres " +
          (choice == 3
               ? " premiers de ce type, chacun etant la concatenation d'au moins 2 autres.\n "
               : "de ce type. \n ");
  if (!count_only) {
    text +=
        " \n \t Entre crochet apres chaque nombre : l'effectif des concanetations differentes "
        "possibles. "
        " \n \t Un nombre premier etant comptabilise comme une concanetation de lui meme. \n \n  ";
  }
  return text;
}

// --- [2] premier --------------------------------------------------------------

inline std::string banner(int64_t count, int64_t last) {
  return rule('_') + " \n  \t  *****  CALCUL DE NOMBRES PREMIERS  ***** : " +
         " \n \n \t  Le dernier nombre premier de la liste est  :    [ " + num(count) + " : " +
         num(last) + " ] ." +
         " \n \n \t  K etant un entier positif, vous pouvez saisir au debut et en cours "
         "d'utilisation : " +
         " \n \n \t \t [K] :   Pour afficher les K nombres premiers suivants le dernier de la "
         "liste. " +
         " \n \n \t \t [=K] :  Pour afficher le nombre premier de rang K. Ce rang, doit etre "
         "superieur a :  " +
         num(count) +
         " \n \n \t \t [-K] :  Pour afficher tous les nombres premiers superieurs a  " + num(last) +
         "  jusqu'a la valeur K . " +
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
  return "\n \n \n \t [K]  ou  [-K]  ou  [=K]  ou   [=-K]  ou   [0]   ? : ";
}

// The "Dernier nombre calcule" line and the prompt with [*].
inline std::string ask(int64_t count, int64_t last) {
  return " \n \n \t  Dernier nombre calcule  :    [ " + num(count) + " : " + num(last) + " ] ." +
         "\n \n \n \t [K]  ou  [-K]  ou  [=K]  ou  [=-K]   ou   [*]  ou   [0]  ? : ";
}

inline std::string fresh_listing_header() {
  return " \n \n \t Liste des nombres premiers : "
         "  [ 1 : 2 ]   [ 2 : 3 ] ";
}

inline std::string listing_header() { return " \n \n \t Nombres premiers suivants :  "; }

inline std::string entry(int64_t rank) {
  return "   [ " + num(rank) + " : " + num(nth_prime(rank)) + " ] ";
}

// The entries of ranks first to last, without any break.
inline std::string entries(int64_t first, int64_t last) {
  std::string text;
  for (int64_t rank = first; rank <= last; ++rank) text += entry(rank);
  return text;
}

// The answer of [=K] and [=-K]: the prime of that rank.
inline std::string answer(int64_t rank, int64_t prime) {
  return " \n \n \t " + num(rank) + " eme nombre premier : " + "   [ " + num(rank) + " : " +
         num(prime) + " ] ";
}
inline std::string answer(int64_t rank) { return answer(rank, nth_prime(rank)); }

// The break before ranks 101, 201, ...
inline constexpr const char* kHundredBreak = " \n \n \n ";

// --- affiche ------------------------------------------------------------

inline std::string browse_menu(int64_t count, int64_t last) {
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
         " \n \n \t \t [0] - Reprendre les calculs des nombres premiers superieurs a " + num(last) +
         " de rang  " + num(count) + " ? " + "\n \n \n \t Quel est votre choix ? : ";
}

// The answer of [1] and [2].
inline std::string single(int64_t rank) {
  return " \n \n \t [ " + num(rank) + " : " + num(nth_prime(rank)) + " ] ";
}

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
  return std::string(kLowRankPrompt) + kBetweenPrompts + kHighRankPrompt;
}
inline std::string value_pair_prompts() {
  return std::string(kLowValuePrompt) + kBetweenPrompts + kHighValuePrompt;
}

// The line of a run of option [5]: its ordinal, then its entries.
inline std::string run_line(int64_t ordinal, int64_t first_rank, int64_t last_rank) {
  return " \n    " + num(ordinal) + "  :  " + entries(first_rank, last_rank);
}

// --- Sentences on standard error --------------------------------------------

// Said when another program holds the list's lock.
inline const std::string kLockWaitLine =
    "Un autre programme calcule dans cette liste de nombres premiers : attente de la fin de son "
    "calcul.\n";

// How the sentence of a repair of the list files begins.
inline const std::string kRepairStart = "Reparation apres un calcul interrompu";

// A header whose count was wrong while its last prime was right, rewritten
// from the list.
inline std::string count_rewritten(int64_t old_count, int64_t count, int64_t last) {
  return "NN1.txt comptait " + num(old_count) + " nombres premiers au lieu des " + num(count) +
         " de liste1.txt, jusqu'a " + num(last) + " : NN1.txt a ete reecrit (" + num(count) + " " +
         num(last) + ").\n";
}

// A write to liste1.txt that failed, for the reason given.
inline std::string list_write_failed(const std::string& reason) {
  return "Impossible d'ecrire dans le fichier liste1.txt (" + reason +
         ") : les nombres premiers deja ecrits restent comptes dans NN1.txt.\n";
}
// A growth of `needed` bytes refused before it began: the file-size limit
// (`limit`) or the disk left only `room` bytes.
inline std::string growth_refused(int64_t needed, int64_t room, bool limit) {
  return "La liste grandirait d'environ " + num(needed) + " octets, mais " +
         (limit ? "la taille permise pour un fichier n'en laisse que " + num(room)
                : "le disque n'en a que " + num(room) + " de libres") +
         " : rien n'a ete ecrit, la liste reste telle quelle ; " +
         (limit ? "relevez la limite de taille des fichiers (ulimit -f)"
                : "liberez de la place sur le disque") +
         " ou demandez moins.\n";
}
inline const std::string kFileSizeReason = "la taille permise pour un fichier est atteinte";
inline const std::string kDiskFullReason = "le disque est plein";

// NN1.txt could not be written before a first append.
inline const std::string kHeaderProtected =
    "Impossible d'ecrire le fichier NN1.txt (acces refuse) : rien n'a ete ajoute a "
    "liste1.txt ; rendez NN1.txt ou le repertoire courant accessible en ecriture, puis "
    "relancez le programme.\n";
// liste1.txt could not be opened for appending on a read-only file system.
inline const std::string kListReadOnly =
    "Impossible d'ouvrir le fichier liste1.txt en lecture et en ecriture (le systeme de "
    "fichiers est en lecture seule) : rien n'a ete modifie ; rendez liste1.txt accessible en "
    "ecriture, puis relancez le programme.\n";
inline const std::string kHeaderDirectory =
    "Impossible d'ecrire le fichier NN1.txt (c'est un repertoire) : rien n'a ete ajoute "
    "a liste1.txt ; remplacez le repertoire NN1.txt par un fichier vide de ce nom, que le "
    "programme refera a partir de la liste.\n";

}  // namespace texts
