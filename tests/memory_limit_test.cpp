// Running out of memory ends the program with a sentence and status 2, the
// list saved as on every way out, never with an abort: the real binary under
// a sweep of address-space limits (ulimit -v), from one too small to load it
// to one where the work succeeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_check.h"
#include "live_run.h"
#include "primes_reference.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

// A command prefix that runs the program under an address-space limit of
// `kib` KiB (ulimit -v), its arguments passed on.
std::vector<std::string> under_memory_limit(int kib) {
  return {"sh", "-c", "ulimit -v " + std::to_string(kib) + " && exec \"$0\" \"$@\""};
}

TEST(MemoryLimit, NoLimitEndsInAnAbortAndTheListStaysSound) {
  if (live::kSanitizedBuild)
    GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
  int saw_memory_sentence = 0;
  int saw_success = 0;
  // Runs the growth under `kib` KiB; whether it finished.
  const auto run_under = [&](int kib) {
    SCOPED_TRACE("ulimit -v " + std::to_string(kib));
    ScopedTempDir dir;
    dir.write("liste1.txt", list_text_up_to(100000));
    dir.write("NN1.txt", "9592 99991");
    live::Run run({.directory = dir.path(),
                   .input = "2\n=150000\n=0\n0\n",
                   .output_discarded = true,
                   .command_prefix = under_memory_limit(kib)});
    live::Ending ending = run.finish(kPatience);
    if (ending.status == 127) return false;  // too little to load the program at all
    EXPECT_EQ(ending.signal, 0) << run.err();
    EXPECT_TRUE(list_check::consistent(dir));
    if (ending.status == 2) {
      ++saw_memory_sentence;
      EXPECT_EQ(run.err(),
                "Memoire insuffisante : le calcul s'arrete, et les nombres premiers deja "
                "calcules restent dans la liste ; liberez de la memoire ou relevez la limite de "
                "memoire (ulimit -v), puis relancez le programme.\n");
      return false;
    }
    EXPECT_EQ(ending.status, 1) << run.err();
    ++saw_success;
    return true;
  };
  // Coarse steps, from a limit too small to load the program to one that
  // lets it finish.
  int first_success = 0;
  for (int kib = 4 * 1024; kib <= 24 * 1024; kib += 256) {
    if (run_under(kib) && first_success == 0) first_success = kib;
  }
  // Then fine steps, several runs each, where the want of memory meets the
  // work's end: there a thread that cannot start, or a stack that cannot
  // grow, would crash a program that did not keep room for them.
  for (int kib = first_success - 512; first_success > 0 && kib <= first_success + 256; kib += 32) {
    for (int run = 0; run < 3; ++run) run_under(kib);
  }
  EXPECT_GT(saw_memory_sentence, 0) << "no limit made the program run out of memory";
  EXPECT_GT(saw_success, 0) << "no limit let the program finish";
}

// A command loads PARI into its own process under the program's limit: a
// limit that lets the program run but not load or start PARI is a want of
// memory, said as such, never advice to install the libraries that are
// installed, and never an abort. A sweep, from a limit too small to load
// the program to one where the answer comes.
TEST(MemoryLimit, AChildThatCannotLoadItsLibrariesForWantOfMemorySaysSo) {
  if (live::kSanitizedBuild)
    GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
  const std::string kChildMemory = "Memoire insuffisante pour le processus de calcul qui utilise ";
  int saw_child_memory = 0;
  int saw_answer = 0;
  for (int kib = 8 * 1024; kib <= 48 * 1024; kib += 1024) {
    SCOPED_TRACE("ulimit -v " + std::to_string(kib));
    ScopedTempDir dir;
    dir.write("liste1.txt", list_text_up_to(1000));
    dir.write("NN1.txt", "168 997");
    live::Run run({.directory = dir.path(),
                   .arguments = {"--plafond", "100", "facteurs", "2^89-1"},
                   .command_prefix = under_memory_limit(kib)});
    live::Ending ending = run.finish(kPatience);
    if (ending.status == 127) continue;  // too little to load the program at all
    EXPECT_EQ(ending.signal, 0) << run.err();
    EXPECT_EQ(run.err().find("installez"), std::string::npos) << run.err();
    if (ending.status == 0) {
      ++saw_answer;
      EXPECT_EQ(run.out(), "618970019642690137449562111: 618970019642690137449562111\n");
    } else {
      EXPECT_EQ(ending.status, 2) << run.err();
      if (run.err().starts_with(kChildMemory)) ++saw_child_memory;
    }
    EXPECT_TRUE(list_check::consistent(dir));
  }
  EXPECT_GT(saw_child_memory, 0) << "no limit made the child run out of memory";
  EXPECT_GT(saw_answer, 0) << "no limit let the program answer";
}

}  // namespace
