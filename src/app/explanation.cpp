// The explanation text of main menu [5]: what the program computes, the two
// list files and how to recover them, and the other features. Kept apart
// from the menu because it is long and changes on its own.
#include "app/explanation.h"

#include "ui/console.h"

namespace {

// Prints the fixed help text piece by piece, in array order, to the writer the caller supplies.
// The strings carry their whole layout, so the function adds only line ends after the last one.
// Each piece opens with its own breaks because the one before it ends without any: one "\n" goes
// to the next line, two leave a blank line, three leave two before a section title. File names and
// limits are plain words here, so a change to them elsewhere must be copied by hand.
constexpr const char* kExplanation[] = {
    " \n \n \t  NOMBRES PREMIERS : ",
    " \n \n \t  La presente version permet de calculer des nombres premiers inferieurs a (2^63 - 1), soit environ 9 milliards de milliards. ",
    " \n \t  Quand un nombre premier est affiche, il l'est precede de son rang.",
    " \n \n \t  Ce programme utilise en lecture et en ecriture les fichiers liste1.txt et NN1.txt. ",
    " \n \t  Ces fichiers doivent etre places dans le meme repertoire que le programme. ",
    " \n \t  Si au debut un des deux ou les deux sont absents, le programme les initialise (vides). Il les remplira en cours d'utilisation.",
    " \n \t  En cas d'interruption d'un calcul en cours avec corruption des fichiers, il suffit d'en supprimer un et de recommencer. ",
    " \n \n \t  Le fichier liste1.txt contient a l'origine les nombres premiers jusqu'au cent cinquante millionieme. ",
    " \n \t  Cette version  est rapide pour afficher les nombres precedents cette limite et calcule ceux qui la depassent en completant le fichier . ",
    " \n \t  Par contre cette version n'utilise pas la memoire vive et n'y stocke donc pas les nombres premiers utilises. ",
    " \n \t  Elle sera donc moins performante quand un acces direct sera necessaire. Elle convient a des ordinateurs avec peu de memoire vive. ",
    " \n  \n \t  Une option permet d'afficher rapidement tous les nombres premiers entre deux bornes, mais sans leurs rangs.",
    " \n  \t  Dans ce cas, pour afficher les rangs, il faut se servir de 'lister les nombres premiers'. ",
    " \n \n \t  Lancer 'lister les nombres premiers' pour voir les details du fonctionement. ",
    " \n \n \n \t  DECOMPOSITION EN FACTEURS PREMIERS : ",
    " \n \n \t  En entree, un nombre N entier positif quelconque convient. ",
    " \n \t  Ces programmes utilisent la librairie NTL du C++. Cela permet de factoriser des nombres superieurs a (2^63 - 1). ",
    " \n \t  Neanmoins les facteurs premiers doivent etre inferieurs a (2^63 - 1). ",
    " \n \t  La decomposition est tres rapide si ces facteurs ne sont pas trop grands.",
    " \n \n \t  Les nombres premiers calcules a chaque utilisation, restent memorises dans liste1.txt et servent aux sessions suivantes du programme. ",
    " \n \n \n \t  NOMBRES PREMIERS JUMEAUX et GENERALISATION: ",
    " \n \n \t  On peut afficher parmi les nombres deja calcules, tous les couples de nombres jumeaux ou ceux ayant un ecart choisi.",
    " \n \n \n \t  CONCATENATION DE NOMBRES PREMIERS : ",
    " \n \n \t  Cette option permet de determiner si un nombre est la concatenation de nombres premiers et d'afficher toutes les possibilites.",
    " \n \t  Elle permet egalement de determiner tous les nombres de ce type entre 2 valeurs.",
    " \n \t  On peut aussi determiner uniquement les nombres premiers de ce type entre 2 bornes. \n \n",
};

}  // namespace

void explanation(console::Writer& out) {
  // The loop takes its length from the array, so a piece can be added or moved without touching
  // this function.
  for (const char* text : kExplanation) out << text;
  // The last piece already ends with two line ends, so these three make five, which leaves four
  // blank lines under the text.
  for (int i = 0; i < 3; ++i) {
    out << '\n';
    // The first flush also pushes out whatever part of the text the writer still holds; the later
    // ones send one line end each.
    out.flush();
  }
}
