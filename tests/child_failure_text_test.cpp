// What the user reads when a child process gives no answer: each failure
// named for what it is, with what to do, and status 2. A want of memory is
// never told as a missing library, nor a refused process as a want of memory.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <string>

#include "app/child_failure_text.h"

namespace {

// Joined with + between what failed and the advice. It brings its own " : " and " ; ", so the text
// before it must end without punctuation or blank and the text after it starts directly with the
// advice. As a std::string it also lets the literals on both sides be added to it.
const std::string kKept =
    " : le calcul s'arrete, et les nombres premiers deja calcules restent dans la liste ; ";

// The failures are built by hand and passed straight to ending_for, so no child process or library
// is needed. Sentences are compared whole: a change of wording in the program must be made here
// too.
TEST(ChildFailureText, EachFailureSaysWhatFailed) {
  const char* libraries = "libflint.so.17, libpari-gmp-tls.so.8";
  const struct {
    // Only the fields that matter to a case are set, in the order ChildFailure declares them, as
    // designated initialisers require. cannot_start comes three times because .error picks both
    // the cause and the advice: EAGAIN leads to ulimit -u, EMFILE to ulimit -n, ENOMEM to freeing
    // memory. Likewise .signal = SIGSEGV must give "signal 11 (SIGSEGV)" and .status = 7 "(code
    // 7)".
    ChildFailure failure;
    std::string sentence;
  } cases[] = {
      {{.fault = ChildFault::no_memory, .libraries = libraries},
       "Memoire insuffisante pour le processus de calcul qui utilise libflint.so.17, "
       "libpari-gmp-tls.so.8" +
           kKept +
           "liberez de la memoire ou relevez la limite de memoire (ulimit -v), puis relancez le "
           "programme."},
      {{.fault = ChildFault::library_missing, .libraries = libraries},
       "Les bibliotheques de calcul ne peuvent pas etre chargees (libflint.so.17, "
       "libpari-gmp-tls.so.8)" +
           kKept + "installez leurs paquets (FLINT, PARI), puis relancez le programme."},
      {{.fault = ChildFault::cannot_start, .libraries = "primecount", .error = EAGAIN},
       "Le processus de calcul qui utilise primecount n'a pas pu etre lance (le systeme refuse "
       "un nouveau processus)" +
           kKept +
           "fermez d'autres programmes ou relevez la limite de processus (ulimit -u), puis "
           "relancez le programme."},
      {{.fault = ChildFault::cannot_start, .libraries = "primecount", .error = ENOMEM},
       "Le processus de calcul qui utilise primecount n'a pas pu etre lance (memoire "
       "insuffisante)" +
           kKept + "liberez de la memoire, puis relancez le programme."},
      {{.fault = ChildFault::cannot_start, .libraries = "primecount", .error = EMFILE},
       "Le processus de calcul qui utilise primecount n'a pas pu etre lance (trop de fichiers "
       "ouverts)" +
           kKept +
           "fermez d'autres programmes ou augmentez la limite de fichiers ouverts (ulimit -n), "
           "puis relancez le programme."},
      {{.fault = ChildFault::library_failed, .libraries = "libpari-gmp-tls.so.8"},
       "La bibliotheque de calcul (libpari-gmp-tls.so.8) a echoue sans donner de reponse sure" +
           kKept + "verifiez son installation, puis relancez le programme."},
      {{.fault = ChildFault::killed, .libraries = "primecount", .signal = SIGSEGV},
       "Le processus de calcul qui utilise primecount a ete arrete par le signal 11 (SIGSEGV)" +
           kKept +
           "le manque de memoire en est souvent la cause : liberez de la memoire ou relevez la "
           "limite de memoire (ulimit -v), puis relancez le programme."},
      {{.fault = ChildFault::no_answer, .libraries = "primecount", .status = 7},
       "Le processus de calcul qui utilise primecount s'est arrete sans donner sa reponse (code "
       "7)" +
           kKept + "relancez le programme."},
  };
  for (const auto& c : cases) {
    // Sixty characters keep the trace short, but the three cannot_start sentences are still alike
    // there; the full text printed by a failed sentence comparison tells them apart.
    SCOPED_TRACE(c.sentence.substr(0, 60));
    const ProgramEnd end = ending_for(c.failure);
    // The child's own status never becomes the program's: the no_answer case carries 7 and still
    // expects 2.
    EXPECT_EQ(end.status, 2);
    EXPECT_EQ(end.sentence, c.sentence);
  }
}

}  // namespace
