// The usage text, the version line and the refusal of a wrong argument.
// Nothing here touches a file: main answers the command line first.
#include "app/options.h"

#include <string_view>

#include "app/version.h"
#include "base/program_end.h"

namespace {

constexpr std::string_view kUsage =
    "Usage : premiers [--help | --version | --verifier]\n"
    "\n"
    "Calcul de nombres premiers par menus numerotes : decomposition en facteurs\n"
    "premiers, liste des nombres premiers avec leurs rangs, nombres premiers entre\n"
    "deux bornes, concatenations de nombres premiers.\n"
    "\n"
    "Les nombres premiers calcules restent dans deux fichiers du repertoire\n"
    "courant : liste1.txt (les nombres premiers consecutifs depuis 2) et NN1.txt\n"
    "(leur nombre et le dernier). Le programme les cree s'ils manquent.\n"
    "\n"
    "Options :\n"
    "  --help     affiche cette aide et s'arrete\n"
    "  --version  affiche le nom et la version du programme et s'arrete\n"
    "  --verifier verifie chaque nombre de liste1.txt, recalcule et reecrit ceux\n"
    "             qui sont faux, dit le resultat et s'arrete\n"
    "\n"
    "Codes de sortie :\n"
    "  0      --help, --version, ou --verifier quand la liste est saine ou reparee\n"
    "  1      fin normale : choix [0] ou fin de l'entree\n"
    "  2      fichier de la liste abime, illisible ou impossible a ecrire\n"
    "  3      un nombre premier au-dela de 2^63 - 1 serait necessaire\n"
    "  64     option inconnue ou argument en trop\n"
    "  128+n  arret par le signal n (130 : Ctrl-C, 143 : SIGTERM)\n"
    "\n"
    "Documentation complete : man premiers\n";

bool is_option(std::string_view argument) {
  return argument == "--help" || argument == "--version" || argument == kVerifyOption;
}

// The sentence that refuses `argument`, found at `position` on the command
// line; a known option is refused only after the first argument.
std::string refusal(std::string_view argument, int position) {
  const char* what = is_option(argument) && position > 1              ? "option en trop"
                     : argument.size() > 1 && argument.front() == '-' ? "option inconnue"
                                                                      : "argument inattendu";
  std::string sentence = "premiers : ";
  sentence.append(what).append(" \"").append(argument).append("\".");
  return sentence;
}

}  // namespace

std::optional<OptionAnswer> answer_options(int argc, const char* const* argv) {
  if (argc <= 1) return std::nullopt;
  // The first wrong argument: anything but one of the options, alone.
  int wrong = !is_option(argv[1]) ? 1 : argc > 2 ? 2 : 0;
  if (wrong > 0) {
    return OptionAnswer{kExitUsage, "", refusal(argv[wrong], wrong) + "\n" + std::string(kUsage)};
  }
  if (std::string_view(argv[1]) == kVerifyOption) return std::nullopt;
  if (std::string_view(argv[1]) == "--help") return OptionAnswer{0, std::string(kUsage), ""};
  return OptionAnswer{0, "premiers " PREMIERS_VERSION "\n", ""};
}
