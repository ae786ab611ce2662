// A program started with a standard stream closed (`premiers >&-`, `2>&-`,
// `<&-`) must never give a list file the number of that stream: its menus or
// its repair sentence would then be written into the list. Each run extends
// a list that needs a repair first, so that both the menus (standard output)
// and the repair sentence (standard error) are written while the files are
// open; afterwards both files must hold exactly the consecutive primes.
// Menus that nobody can read end the program in failure instead.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "expected_texts.h"
#include "list_check.h"
#include "live_run.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;
using texts::nth_prime;
using texts::num;

TEST(StandardStreams, AClosedStreamNeverWritesIntoTheList) {
  struct Case {
    const char* what;
    std::vector<int> closed;
    int status;
    std::optional<int64_t> count_after;  // primes listed once the run is over;
                                         // nullopt: both files untouched
  };
  const Case cases[] = {
      // Menus nobody can read are not begun, as a command's answer is not:
      // the program ends before it opens a file.
      {"standard output closed", {STDOUT_FILENO}, 2, std::nullopt},
      {"standard error closed", {STDERR_FILENO}, 1, 500},
      {"both closed", {STDOUT_FILENO, STDERR_FILENO}, 2, std::nullopt},
      // With no input at all the program ends at its first prompt, after the
      // repair; the list is then the repaired one.
      {"standard input closed", {STDIN_FILENO}, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    // A killed program left 11 and 13 uncounted and 1 cut in the middle.
    dir.write("liste1.txt", "2 3 5 7 11 13 1");
    dir.write("NN1.txt", "4 7");
    live::Run run(
        {.directory = dir.path(), .input = "2\n=500\n0\n0\n", .closed_streams = c.closed});
    live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(ending.status, c.status);
    if (!c.count_after) {
      EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 7 11 13 1");
      EXPECT_EQ(dir.read("NN1.txt"), "4 7");
      continue;
    }
    EXPECT_EQ(dir.read("liste1.txt"), list_text_up_to(nth_prime(*c.count_after)));
    EXPECT_EQ(dir.read("NN1.txt"), num(*c.count_after) + " " + num(nth_prime(*c.count_after)));
    EXPECT_TRUE(list_check::quiet_restart(dir));
  }
}

// The menus' dialogue lost on the way (standard output on a full disk, or
// closed) ends the program with status 2 and a sentence, the list saved, as
// a command's lost answer does; a reader gone still ends it as SIGPIPE does.
TEST(StandardStreams, LostMenusEndTheProgramInFailure) {
  const std::string kFull =
      "Les menus ne peuvent plus etre ecrits sur la sortie standard (le disque est plein) : le "
      "programme s'arrete, les nombres premiers deja calcules restent dans la liste ; ecrivez "
      "la sortie ailleurs ou liberez de la place, puis relancez le programme.\n";
  {
    ScopedTempDir dir;
    // A killed program left 11 and 13 uncounted: the repair comes first.
    dir.write("liste1.txt", "2 3 5 7 11 13 ");
    dir.write("NN1.txt", "4 7");
    live::Run run({.directory = dir.path(),
                   .input = "2\n=500\n0\n0\n",
                   .command_prefix = {"sh", "-c", "exec \"$0\" \"$@\" > /dev/full"}});
    const live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(ending.status, 2);
    EXPECT_TRUE(run.err().ends_with(kFull)) << run.err();
    EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 7 11 13 ");
    EXPECT_EQ(dir.read("NN1.txt"), "6 13");
    EXPECT_TRUE(list_check::quiet_restart(dir));
  }
  {
    ScopedTempDir dir;
    live::Run run(
        {.directory = dir.path(), .input = "2\n=500\n0\n0\n", .closed_streams = {STDOUT_FILENO}});
    const live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(ending.status, 2);
    EXPECT_EQ(run.err(),
              "La sortie standard est fermee : les menus ne pourraient pas etre ecrits, le "
              "programme s'arrete sans rien calculer.\n");
    EXPECT_FALSE(dir.read("liste1.txt"));
  }
  {
    // Listing the primes up to 10^9 in [2]: the reader goes in the middle.
    ScopedTempDir dir;
    live::Run run({.directory = dir.path(), .input = "2\n-1000000000\n0\n0\n"});
    ASSERT_TRUE(run.wait_until([&] { return run.out().size() > 200000; }, kPatience));
    run.close_output();
    const live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(ending.status, 128 + SIGPIPE);
    EXPECT_EQ(run.err(), "");
    EXPECT_TRUE(list_check::consistent(dir));
  }
}

}  // namespace
