// The table of the commands: each word, how many arguments it takes, the
// options it takes and what prepares it.
#include "command/command.h"

#include <array>

#include "command/preparers.h"

namespace {

// One row of the table. prepare checks the arguments and returns either the work to run later or a
// sentence of refusal.
struct Entry {
  std::string_view word;
  size_t least;     // arguments
  size_t most;      // arguments; SIZE_MAX: any number
  const char* use;  // how the arguments are written, for a refusal
  Prepared (*prepare)(const CommandRequest&);
};

// A new command needs only a row here to be recognised and counted, but an option reserved to it
// is tested by word in prepare_command.
constexpr std::array kCommands = {
    Entry{"facteurs", 0, SIZE_MAX, "facteurs [N...]", prepare_facteurs},
    Entry{"premier", 1, 1, "premier K", prepare_premier},
    Entry{"rang", 1, 1, "rang P", prepare_rang},
    Entry{"precedent", 1, 1, "precedent X", prepare_precedent},
    Entry{"suivant", 1, 1, "suivant X", prepare_suivant},
    Entry{"compter", 2, 2, "compter A B", prepare_compter},
    Entry{"lister", 2, 2, "lister A B [--rangs]", prepare_lister},
    Entry{"ecarts", 3, 4, "ecarts A B G [M]", prepare_ecarts},
    Entry{"estpremier", 1, 1, "estpremier N", prepare_estpremier},
    Entry{"decoupages", 1, 1, "decoupages N", prepare_decoupages},
    Entry{"concatenations", 2, 2, "concatenations A B [--premiers]", prepare_concatenations},
};

// The pointer refers to the constant table, so it stays valid for the whole run; null means the
// word is unknown.
const Entry* find(std::string_view word) {
  for (const Entry& entry : kCommands) {
    if (entry.word == word) return &entry;
  }
  return nullptr;
}

}  // namespace

bool is_command(std::string_view word) { return find(word) != nullptr; }

std::variant<CommandRun, std::string> prepare_command(const CommandRequest& request) {
  const Entry* entry = find(request.word);
  if (entry == nullptr) return "commande inconnue \"" + std::string(request.word) + "\".";
  const size_t given = request.arguments.size();
  // This must come before prepare, since the preparers read their arguments by index without
  // checking how many there are. "rang 2 3" gives "la commande rang s'ecrit : premiers rang P (2
  // arguments donnes)."; zero takes the singular, as French does.
  if (given < entry->least || given > entry->most) {
    return "la commande " + std::string(entry->word) + " s'ecrit : premiers " + entry->use + " (" +
           std::to_string(given) + " argument" + (given > 1 ? "s" : "") + " donne" +
           (given > 1 ? "s" : "") + ").";
  }
  // Options arrive as flags in the request whatever the command, so a misplaced one is refused
  // here instead of being silently ignored.
  if (request.ranks && entry->word != "lister") {
    return "l'option --rangs ne va qu'avec la commande lister.";
  }
  if (request.primes_only && entry->word != "concatenations") {
    return "l'option --premiers ne va qu'avec la commande concatenations.";
  }
  Prepared prepared = entry->prepare(request);
  // The preparers' sentences do not name the command, so its word is put in front, as in "compter
  // : les bornes ...".
  if (std::string* sentence = std::get_if<std::string>(&prepared)) {
    return std::string(entry->word) + " : " + *sentence;
  }
  return prepared;
}
