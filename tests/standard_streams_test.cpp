// A program started with a standard stream closed (`premiers >&-`, `2>&-`,
// `<&-`) must never give a list file the number of that stream: its menus or
// its repair sentence would then be written into the list. Each run extends
// a list that needs a repair first, so that both the menus (standard output)
// and the repair sentence (standard error) are written while the files are
// open; afterwards both files must hold exactly the consecutive primes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "expected_texts.h"
#include "list_check.h"
#include "live_run.h"
#include "temp_dir.h"

namespace {

using live::milliseconds;
using texts::nth_prime;
using texts::num;

constexpr milliseconds kPatience{60000};

TEST(StandardStreams, AClosedStreamNeverWritesIntoTheList) {
  struct Case {
    const char* what;
    std::vector<int> closed;
    int64_t count_after;  // primes listed once the run is over
  };
  const Case cases[] = {
      {"standard output closed", {STDOUT_FILENO}, 500},
      {"standard error closed", {STDERR_FILENO}, 500},
      {"both closed", {STDOUT_FILENO, STDERR_FILENO}, 500},
      // With no input at all the program ends at its first prompt, after the
      // repair; the list is then the repaired one.
      {"standard input closed", {STDIN_FILENO}, 6},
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
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(dir.read("liste1.txt"), list_text_up_to(nth_prime(c.count_after)));
    EXPECT_EQ(dir.read("NN1.txt"), num(c.count_after) + " " + num(nth_prime(c.count_after)));
    EXPECT_TRUE(list_check::quiet_restart(dir));
  }
}

}  // namespace
