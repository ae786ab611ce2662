// What a growth costs, through the real binary: a growth that cannot fit
// under the file-size limit is refused before a byte is written, with both
// files as they were and a sentence naming the bytes needed and the bytes
// left; the menus ask their question again, a command ends with status 2.
// At a terminal a long growth is announced on standard error, never in a
// pipe.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/growth_text.h"
#include "dialogue.h"
#include "expected_texts.h"
#include "live_run.h"
#include "outcome_check.h"
#include "primelist/growth_cost.h"
#include "primelist/rank_offset.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using namespace texts;

constexpr int64_t kLimit = 65536;      // the program's file-size limit, in bytes
constexpr int64_t kRoom = kLimit - 4;  // what it leaves to a list of 2 and 3

// The bytes of a growth from 2 and 3 through the first prime past `bound`,
// as the program estimates them (growth_cost_test checks the estimate).
int64_t to_bound(int64_t bound) { return growth_bytes(Header{2, 3}, GrowthGoal{INT64_MAX, bound}); }

struct RefusalCase {
  const char* what;
  std::vector<std::string> arguments;
  std::string input;
  std::string out;
  int status;
  int64_t needed;
};

std::vector<RefusalCase> refusal_cases() {
  const std::string again = kLowerPrompt + " \n  " + kUpperPrompt + kRangeDisplayPrompt;
  return {
      // =K: the listing's prompt again, then 0 ends the listing.
      {"[2] =1000000",
       {},
       "2\n=1000000\n0\n0\n",
       main_menu() + banner(2, 3) + fresh_prompt() + fresh_prompt() + fresh_listing_header() +
           main_menu(),
       1,
       canonical_size(1000000) - 4},
      // 1000003^2: the walk ends at 1000003; N is asked again, and 6 fits.
      {"[1] 1000003^2",
       {},
       "1\n1000006000009\n6\n0\n0\n",
       main_menu() + kDecompTitle + kNumberPrompt + factorisation("6 =  (2) X (3)") + main_menu(),
       1,
       to_bound(1000002)},
      // The walks of [1, 10^12] reach 1000003; the bounds are asked again.
      {"[3] 1 to 10^12",
       {},
       "3\n1\n1000000000000\n1\n1\n10\n1\n0\n",
       main_menu() + range_questions() + again + range_count_line("4") + main_menu(),
       1,
       to_bound(1000002)},
      // 100000000003 is a prime piece of 1000000000039: its walk would end at
      // 316241, the first prime above its square root.
      {"[4] [1] 1000000000039",
       {},
       "4\n1\n1000000000039\n2\n0\n0\n0\n",
       main_menu() + concat_menu() + kNumberPrompt + kNumberPrompt + splits_text("2", {"2"}) +
           concat_menu() + main_menu(),
       1,
       to_bound(316240)},
      {"premier --etendre",
       {"--etendre", "premier", "1000000"},
       "",
       "",
       2,
       canonical_size(1000000) - 4},
  };
}

TEST(GrowthRoom, AGrowthPastTheFileSizeLimitIsRefusedAndAskedAgain) {
  for (const RefusalCase& c : refusal_cases()) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    dir.write("liste1.txt", "2 3 ");
    dir.write("NN1.txt", "2 3");
    live::Run run({.directory = dir.path(),
                   .arguments = c.arguments,
                   .input = c.input,
                   .file_size_limit = kLimit});
    const live::Ending ending = run.finish(kPatience);
    EXPECT_TRUE(dialogue::matches(dialogue::outcome_of(run, ending, dir),
                                  {.out = c.out,
                                   .liste = "2 3 ",
                                   .header = "2 3",
                                   .status = c.status,
                                   .err = growth_refused(c.needed, kRoom, true)}));
  }
}

// The size of liste1.txt in `dir`.
int64_t list_size(const ScopedTempDir& dir) {
  struct stat info;
  return ::stat(dir.file("liste1.txt").c_str(), &info) == 0 ? info.st_size : -1;
}

// =12000000 grows the list by about 120 MB: at a terminal one line says so
// before the growth; in a pipe nothing is said. A short growth is not told.
TEST(GrowthRoom, ALongGrowthIsToldAtATerminalOnly) {
  const int64_t bytes = canonical_size(12000000) - 4;
  const std::string notice = growth_notice(bytes, growth_seconds(bytes));
  ASSERT_TRUE(growth_worth_telling(bytes, growth_seconds(bytes)));
  for (bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "standard error on a terminal" : "standard error a pipe");
    ScopedTempDir dir;
    dir.write("liste1.txt", "2 3 ");
    dir.write("NN1.txt", "2 3");
    live::Run run({.directory = dir.path(),
                   .input = "2\n=12000000\n",
                   .input_stays_open = true,
                   .output_discarded = true,
                   .error_on_terminal = terminal});
    // Once the list grows, the line has been said or never will be.
    ASSERT_TRUE(run.wait_until([&] { return list_size(dir) > 4; }, kPatience));
    run.send(SIGTERM);
    run.finish(kPatience);
    EXPECT_EQ(run.err().find(notice) != std::string::npos, terminal) << run.err();
    EXPECT_EQ(run.err().find("La liste va grandir"), run.err().rfind("La liste va grandir"));
  }
  // =100000 at a terminal: about 1 MB, a fraction of a second.
  ScopedTempDir dir;
  live::Run run({.directory = dir.path(),
                 .input = "2\n=100000\n0\n0\n",
                 .output_discarded = true,
                 .error_on_terminal = true});
  EXPECT_EQ(run.finish(kPatience).status, 1);
  EXPECT_EQ(run.err().find("La liste va grandir"), std::string::npos) << run.err();
}

}  // namespace
