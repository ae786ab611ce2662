// The one place where the list store's faults become what the user reads:
// every failed call is named in French words of its own, and the status is
// 3 for the program's limit only.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "app/list_error_text.h"

namespace {

TEST(ListErrorText, EachFailedCallIsNamedInItsOwnWords) {
  struct Case {
    int error;
    std::string clause;
  };
  const Case cases[] = {
      {ENOSPC, "le disque est plein"},
      {EDQUOT, "le quota de disque est atteint"},
      {EFBIG, "la taille permise pour un fichier est atteinte"},
      {EACCES, "acces refuse"},
      {EPERM, "acces refuse"},
      {EROFS, "le systeme de fichiers est en lecture seule"},
      {EISDIR, "c'est un repertoire"},
      {ELOOP, "c'est un lien symbolique"},
      {EIO, "erreur d'entree-sortie du disque"},
      {EMFILE, "trop de fichiers ouverts"},
      {ENFILE, "trop de fichiers ouverts"},
      {ENOMEM, "memoire insuffisante"},
      {EXDEV, "erreur du systeme de fichiers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clause);
    const ProgramEnd end = ending_for({.fault = ListFault::read_failed, .error = c.error});
    EXPECT_EQ(end.status, kExitFiles);
    EXPECT_NE(end.sentence.find("(" + c.clause + ")"), std::string::npos) << end.sentence;
  }
}

// A healing stopped by a failed write tells how many numbers it rewrote and
// that the list is sound up to the rank where it stopped; only a healing
// that rewrote nothing leaves the list as it was.
TEST(ListErrorText, AHealingStoppedHalfwaySaysHowFarItCame) {
  const std::string advice =
      "liberez de la place ou rendez liste1.txt accessible en ecriture, puis relancez le "
      "programme.";
  const std::string stopped =
      "La reecriture des nombres faux du fichier liste1.txt s'est arretee (le disque est plein) "
      "au rang 1000 (octet 4466) : ";
  const struct {
    int64_t rewritten;
    std::string sentence;
  } cases[] = {
      {0,
       "Impossible de reecrire les nombres faux du fichier liste1.txt (le disque est plein) : "
       "aucun n'a ete reecrit, la liste reste telle quelle ; " +
           advice},
      {1, stopped + "1 nombre avait ete recalcule et reecrit, la liste est exacte jusque-la ; " +
              advice},
      {499, stopped +
                "499 nombres avaient ete recalcules et reecrits, la liste est exacte jusque-la ; " +
                advice},
  };
  for (const auto& c : cases) {
    const ProgramEnd end = ending_for({.fault = ListFault::heal_unwritable,
                                       .error = ENOSPC,
                                       .offset = 4466,
                                       .rank = 1000,
                                       .rewritten = c.rewritten});
    EXPECT_EQ(end.status, kExitFiles);
    EXPECT_EQ(end.sentence, c.sentence);
  }
}

// A lock the system refuses is said as such, never as a read error nor as
// a wait for another program, and the list keeps its primes.
TEST(ListErrorText, ARefusedLockSaysWhyAndWhatToDo) {
  const struct {
    int error;
    std::string sentence;
  } cases[] = {
      {ENOLCK,
       "Impossible de verrouiller le fichier liste1.txt (le systeme n'accepte pas de verrou de "
       "plus) : le calcul s'arrete, la liste garde tous ses nombres premiers ; placez la liste "
       "sur un disque local, qui accepte les verrous, puis relancez le programme."},
      {EINVAL,
       "Impossible de verrouiller le fichier liste1.txt (erreur du systeme de fichiers) : le "
       "calcul s'arrete, la liste garde tous ses nombres premiers ; verifiez le systeme de "
       "fichiers, puis relancez le programme."},
      {ENOMEM,
       "Impossible de verrouiller le fichier liste1.txt (memoire insuffisante) : le calcul "
       "s'arrete, la liste garde tous ses nombres premiers ; liberez de la memoire, puis "
       "relancez le programme."},
  };
  for (const auto& c : cases) {
    const ProgramEnd end = ending_for({.fault = ListFault::lock_refused, .error = c.error});
    EXPECT_EQ(end.status, kExitFiles);
    EXPECT_EQ(end.sentence, c.sentence);
  }
}

TEST(ListErrorText, OnlyTheLimitEndsWithStatus3) {
  EXPECT_EQ(ending_for({.fault = ListFault::beyond_limit}).status, kExitLimit);
  EXPECT_EQ(ending_for({.fault = ListFault::beyond_reference}).status, kExitFiles);
  EXPECT_EQ(ending_for({.fault = ListFault::damaged, .offset = 12}).status, kExitFiles);
}

}  // namespace
