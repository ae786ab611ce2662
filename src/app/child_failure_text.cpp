// One sentence per way a child process fails, each naming the libraries it
// used; the list files have saved themselves on the way out.
#include "app/child_failure_text.h"

#include <signal.h>
#include <string.h>

#include <cerrno>
#include <string>

#include "app/list_error_text.h"

namespace {

// Turns a ChildFailure into the sentence the user reads and the status the program ends with.
// ending_for calls sentence, which picks the text by fault and leaves a refused start to
// refused_start and a killing signal to signal_named. This constant is the shared middle of each
// sentence: it opens with " : " after the cause and ends with " ; ", so the advice that follows
// starts in lower case and closes with its own full stop.
constexpr const char* kListKept =
    " : le calcul s'arrete, et les nombres premiers deja calcules restent dans la liste ; ";

// Why the system refused a new process, and what to do about it.
std::string refused_start(const ChildFailure& f) {
  // These defaults stand for any error not tested below, since errno_clause would answer an
  // unlisted one with a clause about the file system, which misleads about a process.
  std::string why = "le systeme refuse un nouveau processus";
  std::string advice =
      "fermez d'autres programmes ou relevez la limite de processus (ulimit -u), puis relancez "
      "le programme";
  if (f.error == ENOMEM) {
    why = errno_clause(f.error);
    advice = "liberez de la memoire, puis relancez le programme";
  } else if (f.error == EMFILE || f.error == ENFILE) {
    why = errno_clause(f.error);
    advice =
        "fermez d'autres programmes ou augmentez la limite de fichiers ouverts (ulimit -n), puis "
        "relancez le programme";
  }
  return std::string("Le processus de calcul qui utilise ") + f.libraries +
         " n'a pas pu etre lance (" + why + ")" + kListKept + advice + ".";
}

// The signal that ended the child, by number and name.
std::string signal_named(int signal_number) {
  // sigabbrev_np gives the name without its SIG prefix, and null for a number it does not know: 9
  // gives "le signal 9 (SIGKILL)", an unknown number stays bare.
  const char* name = ::sigabbrev_np(signal_number);
  std::string text = "le signal " + std::to_string(signal_number);
  if (name != nullptr) text += std::string(" (SIG") + name + ")";
  return text;
}

std::string sentence(const ChildFailure& f) {
  // A std::string, so that a literal can be joined to it with +.
  const std::string libraries = f.libraries;
  switch (f.fault) {
    case ChildFault::cannot_start: return refused_start(f);
    case ChildFault::no_memory:
      return "Memoire insuffisante pour le processus de calcul qui utilise " + libraries +
             kListKept +
             "liberez de la memoire ou relevez la limite de memoire (ulimit -v), puis relancez "
             "le programme.";
    case ChildFault::library_missing:
      return "Les bibliotheques de calcul ne peuvent pas etre chargees (" + libraries + ")" +
             kListKept + "installez leurs paquets (FLINT, PARI), puis relancez le programme.";
    case ChildFault::library_failed:
      return "La bibliotheque de calcul (" + libraries + ") a echoue sans donner de reponse sure" +
             kListKept + "verifiez son installation, puis relancez le programme.";
    case ChildFault::killed:
      return "Le processus de calcul qui utilise " + libraries + " a ete arrete par " +
             signal_named(f.signal) + kListKept +
             "le manque de memoire en est souvent la cause : liberez de la memoire ou relevez la "
             "limite de memoire (ulimit -v), puis relancez le programme.";
    case ChildFault::no_answer:
      return "Le processus de calcul qui utilise " + libraries +
             " s'est arrete sans donner sa reponse (code " + std::to_string(f.status) + ")" +
             kListKept + "relancez le programme.";
  }
  // Reached only when the fault matches no case above.
  return "Le processus de calcul a echoue" + std::string(kListKept) + "relancez le programme.";
}

}  // namespace

ProgramEnd ending_for(const ChildFailure& failure) { return {kExitFiles, sentence(failure)}; }
