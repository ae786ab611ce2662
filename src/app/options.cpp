// The usage text, the version line and the refusal of a wrong argument.
// Nothing here touches a file: main answers the command line first.
#include "app/options.h"

#include <string_view>
#include <variant>

#include "app/version.h"
#include "core/program_end.h"

namespace {

// The bounds of --plafond given here are repeated in ceiling_value and in the refusal sentence of
// read_command_line, so a change to one must reach all three. The text goes to standard output for
// --help and, through refused, to standard error after a wrong argument.
constexpr std::string_view kUsage =
    "Usage : premiers [OPTIONS] [COMMANDE ARGUMENTS...]\n"
    "\n"
    "Calcul de nombres premiers par menus numerotes : decomposition en facteurs\n"
    "premiers, liste des nombres premiers avec leurs rangs, nombres premiers entre\n"
    "deux bornes, concatenations de nombres premiers.\n"
    "\n"
    "Les nombres premiers calcules restent dans deux fichiers du repertoire\n"
    "courant : liste1.txt (les nombres premiers consecutifs depuis 2) et NN1.txt\n"
    "(leur nombre et le dernier). Le programme les cree s'ils manquent.\n"
    "\n"
    "Sans commande, le programme ouvre ses menus. Une commande repond seule sur\n"
    "la sortie standard, un resultat par ligne, puis le programme s'arrete. Elle\n"
    "lit la liste du repertoire quand elle y trouve la reponse, mais ne la cree\n"
    "pas et ne l'etend pas, sauf avec --etendre :\n"
    "  facteurs N...         les facteurs premiers de chaque N, comme factor ;\n"
    "                        sans N, un nombre par ligne de l'entree standard\n"
    "                        (premiers facteurs 360   ->  360: 2 2 2 3 3 5)\n"
    "  premier K             le nombre premier de rang K (premiers premier 1e6)\n"
    "  rang P                le rang du nombre premier P (premiers rang 7919)\n"
    "  precedent X           le plus grand nombre premier <= X\n"
    "                        (premiers precedent 10^6)\n"
    "  suivant X             le plus petit nombre premier >= X\n"
    "                        (premiers suivant 2^20)\n"
    "  compter A B           le nombre de nombres premiers de A a B\n"
    "                        (premiers compter 1 1e12)\n"
    "  lister A B [--rangs]  les nombres premiers de A a B, avec leur rang devant\n"
    "                        si --rangs (premiers lister 100 200)\n"
    "  ecarts A B G [M]      les suites d'au moins M (2 par defaut) nombres premiers\n"
    "                        consecutifs d'ecart G entre A et B, une par ligne\n"
    "                        (premiers ecarts 1 1000 6 3)\n"
    "  estpremier N          oui (code 0) ou non (code 1) (premiers estpremier 2^89-1)\n"
    "  decoupages N          chaque decoupage des chiffres de N en nombres premiers\n"
    "                        (premiers decoupages 2357)\n"
    "  concatenations A B [--premiers]\n"
    "                        les nombres de A a B dont les chiffres se decoupent en\n"
    "                        nombres premiers ; avec --premiers, les nombres premiers\n"
    "                        qui se decoupent en au moins deux\n"
    "                        (premiers concatenations 1 100)\n"
    "  verifier              comme --verifier (premiers verifier)\n"
    "Les nombres s'ecrivent en chiffres ou en expressions avec + - * ^ et la\n"
    "notation 1e12, comme 2^89-1 ou 10^15+7 ; chaque nombre d'un calcul reste\n"
    "sous 2^4194304 (2^22 bits, environ 1262612 chiffres).\n"
    "\n"
    "Options :\n"
    "  --help       affiche cette aide et s'arrete\n"
    "  --version    affiche le nom et la version du programme et s'arrete\n"
    "  --verifier   verifie chaque nombre de liste1.txt, recalcule et reecrit ceux\n"
    "               qui sont faux, dit le resultat et s'arrete\n"
    "  --plafond N  la decomposition [1] et les concatenations [4] n'etendent\n"
    "               pas la liste au-dela de N (de 2 a 9223372036854775807 ; par\n"
    "               defaut 4294967296, ou la fin de la liste si elle va plus loin)\n"
    "  --etendre    une commande etend la liste (et la cree s'il le faut) comme\n"
    "               les menus, plafond compris ; sans --etendre, elle n'ecrit rien\n"
    "  -C REP       prend les fichiers de la liste dans le repertoire REP\n"
    "\n"
    "Codes de sortie :\n"
    "  0      une commande a repondu ; --help, --version, ou --verifier quand la\n"
    "         liste est saine ou reparee\n"
    "  1      fin normale : choix [0] ou fin de l'entree ; non de estpremier, rang\n"
    "         d'un nombre qui n'est pas premier\n"
    "  2      fichier de la liste abime, illisible, impossible a ecrire, ou qui\n"
    "         n'est pas un fichier ordinaire ; repertoire de -C inaccessible ;\n"
    "         memoire insuffisante ; processus de calcul en echec ; reponse ou\n"
    "         menus impossibles a ecrire\n"
    "  3      un nombre premier au-dela de 2^63 - 1 serait necessaire\n"
    "  64     option ou commande inconnue, valeur invalide ou argument en trop ;\n"
    "         facteurs : un nombre refuse, les autres ayant repondu\n"
    "  128+n  arret par le signal n (130 : Ctrl-C, 143 : SIGTERM)\n"
    "\n"
    "Documentation complete : man premiers\n";

constexpr std::string_view kCeilingOption = "--plafond";
// Recognised both before the command's word, by read_command_line, and after it, by with_command.
constexpr std::string_view kExtendOption = "--etendre";

bool is_action(std::string_view argument) {
  return argument == "--help" || argument == "--version" || argument == "--verifier";
}

// Leaves the text for standard output empty, so that a script reading the answer gets nothing from
// a refused command line; the sentence comes first, then the whole usage text.
OptionAnswer refused(std::string sentence) {
  return OptionAnswer{kExitUsage, "", "premiers : " + sentence + "\n" + std::string(kUsage)};
}

// The refusal of a command or of its arguments: the sentence alone, which
// says what was wrong, and where the help is.
OptionAnswer refused_briefly(const std::string& sentence) {
  return OptionAnswer{kExitUsage, "", "premiers : " + sentence + "\nAide : premiers --help\n"};
}

// The refusal of `argument`: an unknown option, or anything else.
OptionAnswer unexpected(std::string_view argument) {
  // The size is tested first because front() needs a non-empty view. A lone "-" and an empty
  // argument therefore count as unexpected arguments, while "-x" is an unknown option.
  const char* what = argument.size() > 1 && argument.front() == '-' ? "option inconnue"
                                                                    : "argument inattendu";
  return refused(std::string(what) + " \"" + std::string(argument) + "\".");
}

// The ceiling written in `text`: decimal digits only, from 2 to 2^63 - 1.
std::optional<int64_t> ceiling_value(std::string_view text) {
  // 2^63 - 1 has 19 digits, so anything longer is refused, leading zeros included. A text of 19
  // digits can still be too large, which the loop checks.
  if (text.empty() || text.size() > 19) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    // Signs, spaces and expressions stop here: "1e6" is refused as a ceiling, though the commands'
    // numbers may be written that way.
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Tested before the multiplication, since signed overflow is undefined. With value
    // 922337203685477580, the digit 7 gives a limit of 922337203685477580 and passes, reaching
    // exactly 2^63 - 1; the digit 8 lowers the limit to 922337203685477579 and is refused.
    if (value > (INT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value < 2) return std::nullopt;
  return value;
}

// A command line answered at once with `answer`.
CommandLine answered(OptionAnswer answer) {
  // Starts from a fresh CommandLine: the directory, ceiling and flags read so far are dropped, as
  // main returns on the answer before it would use them.
  CommandLine line;
  line.answer = std::move(answer);
  return line;
}

// The answer that --help or --version asks for.
OptionAnswer answer_to(std::string_view action) {
  // The caller passes only --help or --version, so whatever is not --help gets the version line.
  if (action == "--help") return OptionAnswer{0, std::string(kUsage), ""};
  return OptionAnswer{0, "premiers " PREMIERS_VERSION "\n", ""};
}

// The command `word`, with the arguments that follow it, for `line`.
CommandLine with_command(CommandLine line, std::string_view word, int argc, const char* const* argv,
                         int next) {
  // Handled before is_command because it yields no CommandRun: it sets the same flag as
  // --verifier, and main then checks the list. The options read before the word stay in the line.
  if (word == "verifier") {
    if (next < argc)
      return answered(refused_briefly("la commande verifier ne prend pas d'argument."));
    line.verify = true;
    return line;
  }
  if (!is_command(word)) return answered(unexpected(word));
  // The values are matched to the fields by position, so they must follow the order of
  // CommandRequest. The ceiling and --etendre start from what was read before the word.
  CommandRequest request{word, {}, false, false, line.settings.ceiling, line.extend};
  // Options may stand anywhere after the word: "lister --rangs 1 10" gives the same request as
  // "lister 1 10 --rangs". Everything else, "-C" and "--plafond" included, is passed on as an
  // argument for prepare_command to judge.
  for (int i = next; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == kExtendOption) {
      request.extend = true;
    } else if (argument == "--rangs") {
      request.ranks = true;
    } else if (argument == "--premiers") {
      request.primes_only = true;
    } else {
      request.arguments.push_back(argument);
    }
  }
  // Yields either the command ready to run or the sentence that refuses it; get_if returns null
  // when the variant does not hold the sentence.
  std::variant<CommandRun, std::string> prepared = prepare_command(request);
  if (std::string* sentence = std::get_if<std::string>(&prepared)) {
    return answered(refused_briefly(*sentence));
  }
  line.command = std::move(std::get<CommandRun>(prepared));
  // Copied back because --etendre may have come after the word, and main reads this flag to decide
  // whether to prepare the list files.
  line.extend = request.extend;
  return line;
}

}  // namespace

// One pass from left to right, in which the first wrong argument decides the refusal. Actions are
// only remembered until the end, so "--help --foo" is refused instead of showing the help.
CommandLine read_command_line(int argc, const char* const* argv) {
  CommandLine line;
  std::string_view action;
  // A flag of its own, since the ceiling has a default value and cannot show whether the option
  // was given.
  bool ceiling_seen = false;
  // Declared outside the loop: afterwards, i below argc means that it stopped on a command's word.
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == kCeilingOption || argument.starts_with("--plafond=")) {
      if (ceiling_seen)
        return answered(refused("option en trop \"" + std::string(argument) + "\"."));
      ceiling_seen = true;
      std::string_view text;
      if (argument == kCeilingOption) {
        if (i + 1 == argc) return answered(refused("valeur manquante apres --plafond."));
        text = argv[++i];
      } else {
        // Skips the name and its equals sign, 10 characters: "--plafond=100" leaves "100".
        // "--plafond=" leaves an empty text, which ceiling_value refuses.
        text = argument.substr(kCeilingOption.size() + 1);
      }
      std::optional<int64_t> value = ceiling_value(text);
      if (!value) {
        return answered(refused("plafond invalide \"" + std::string(text) +
                                "\" : un entier de 2 a 9223372036854775807 est attendu."));
      }
      line.settings.ceiling = *value;
    } else if (argument == kExtendOption) {
      line.extend = true;
    } else if (argument == "-C") {
      // The optional itself records that -C was given. The argument after it is taken as it
      // stands, even with a leading dash; main enters the directory later.
      if (line.directory) return answered(refused("option en trop \"-C\"."));
      if (i + 1 == argc) return answered(refused("repertoire manquant apres -C."));
      line.directory = argv[++i];
    } else if (is_action(argument) && action.empty()) {
      action = argument;
    } else if (is_action(argument)) {
      return answered(refused("option en trop \"" + std::string(argument) + "\"."));
    } else if (!argument.starts_with("-") && action.empty()) {
      // Leaves i on the word, and what follows belongs to with_command. After an action a word is
      // no command: "--help facteurs" falls through to the refusal below.
      break;  // the command
    } else {
      return answered(unexpected(argument));
    }
  }
  if (i < argc) return with_command(std::move(line), argv[i], argc, argv, i + 1);
  // Reached only without a command's word, so --etendre is refused for the menus and beside
  // --help, --version or --verifier.
  if (line.extend) return answered(refused("l'option --etendre ne va qu'avec une commande."));
  if (action == "--verifier") line.verify = true;
  // Verification is a run that needs the list files, not a ready answer. With no action either,
  // the line goes back without answer, command or verify, and main opens the menus.
  if (!action.empty() && !line.verify) line.answer = answer_to(action);
  return line;
}
