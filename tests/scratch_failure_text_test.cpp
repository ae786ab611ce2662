// The far sieve's temporary file that failed: its own sentence, not one of
// the list's, with what to do and the list kept.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "app/scratch_failure_text.h"

namespace {

// The sieve's temporary file: what failed, that the list is kept, and what
// to do about it.
TEST(ScratchFailureText, TheSievesTemporaryFileSaysWhatToDo) {
  const std::string start = "Le fichier temporaire du crible ne peut pas etre cree, ecrit ou lu (";
  const struct {
    int error;
    std::string rest;
  } cases[] = {
      {ENOSPC,
       "le disque est plein) : le calcul s'arrete, la liste est conservee ; liberez de "
       "la place sur le disque, puis relancez le programme."},
      {EACCES,
       "acces refuse) : le calcul s'arrete, la liste est conservee ; rendez le "
       "repertoire courant accessible en ecriture, puis relancez le programme."},
  };
  for (const auto& c : cases) {
    const ProgramEnd end = ending_for(ScratchFailure{c.error});
    EXPECT_EQ(end.status, kExitFiles);
    EXPECT_EQ(end.sentence, start + c.rest);
  }
}

}  // namespace
