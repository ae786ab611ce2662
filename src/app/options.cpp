// The usage text, the version line and the refusal of a wrong argument.
// Nothing here touches a file: main answers the command line first.
#include "app/options.h"

#include <string_view>

#include "app/version.h"
#include "core/program_end.h"

namespace {

constexpr std::string_view kUsage =
    "Usage : premiers [--plafond N] [--help | --version | --verifier]\n"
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
    "  --help       affiche cette aide et s'arrete\n"
    "  --version    affiche le nom et la version du programme et s'arrete\n"
    "  --verifier   verifie chaque nombre de liste1.txt, recalcule et reecrit ceux\n"
    "               qui sont faux, dit le resultat et s'arrete\n"
    "  --plafond N  la decomposition [1] et les concatenations [4] n'etendent\n"
    "               pas la liste au-dela de N (de 2 a 9223372036854775807 ; par\n"
    "               defaut 4294967296, ou la fin de la liste si elle va plus loin)\n"
    "\n"
    "Codes de sortie :\n"
    "  0      --help, --version, ou --verifier quand la liste est saine ou reparee\n"
    "  1      fin normale : choix [0] ou fin de l'entree\n"
    "  2      fichier de la liste abime, illisible ou impossible a ecrire\n"
    "  3      un nombre premier au-dela de 2^63 - 1 serait necessaire\n"
    "  64     option inconnue, valeur invalide ou argument en trop\n"
    "  128+n  arret par le signal n (130 : Ctrl-C, 143 : SIGTERM)\n"
    "\n"
    "Documentation complete : man premiers\n";

constexpr std::string_view kCeilingOption = "--plafond";

bool is_action(std::string_view argument) {
  return argument == "--help" || argument == "--version" || argument == "--verifier";
}

OptionAnswer refused(std::string sentence) {
  return OptionAnswer{kExitUsage, "", "premiers : " + sentence + "\n" + std::string(kUsage)};
}

// The refusal of `argument`: an unknown option, or anything else.
OptionAnswer unexpected(std::string_view argument) {
  const char* what = argument.size() > 1 && argument.front() == '-' ? "option inconnue"
                                                                    : "argument inattendu";
  return refused(std::string(what) + " \"" + std::string(argument) + "\".");
}

// The ceiling written in `text`: decimal digits only, from 2 to 2^63 - 1.
std::optional<int64_t> ceiling_value(std::string_view text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    if (value > (INT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value < 2) return std::nullopt;
  return value;
}

// The answer that --help or --version asks for.
OptionAnswer answer_to(std::string_view action) {
  if (action == "--help") return OptionAnswer{0, std::string(kUsage), ""};
  return OptionAnswer{0, "premiers " PREMIERS_VERSION "\n", ""};
}

}  // namespace

CommandLine read_command_line(int argc, const char* const* argv) {
  CommandLine line;
  std::string_view action;
  bool ceiling_seen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == kCeilingOption || argument.starts_with("--plafond=")) {
      if (ceiling_seen)
        return {refused("option en trop \"" + std::string(argument) + "\"."), false, {}};
      ceiling_seen = true;
      std::string_view text;
      if (argument == kCeilingOption) {
        if (i + 1 == argc) return {refused("valeur manquante apres --plafond."), false, {}};
        text = argv[++i];
      } else {
        text = argument.substr(kCeilingOption.size() + 1);
      }
      std::optional<int64_t> value = ceiling_value(text);
      if (!value) {
        return {refused("plafond invalide \"" + std::string(text) +
                        "\" : un entier de 2 a 9223372036854775807 est attendu."),
                false,
                {}};
      }
      line.settings.ceiling = *value;
    } else if (is_action(argument) && action.empty()) {
      action = argument;
    } else if (is_action(argument)) {
      return {refused("option en trop \"" + std::string(argument) + "\"."), false, {}};
    } else {
      return {unexpected(argument), false, {}};
    }
  }
  if (action == "--verifier") line.verify = true;
  if (!action.empty() && !line.verify) line.answer = answer_to(action);
  return line;
}
