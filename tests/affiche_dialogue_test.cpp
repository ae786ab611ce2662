// affiche (the [*] command of premier) end to end on the real binary, over a
// list of the first 120 primes (the last is 659): each query with its exact
// output and its silent re-asks, and the list files left as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dialogue.h"
#include "expected_texts.h"
#include "outcome_check.h"

namespace {

using namespace texts;

constexpr int64_t kCount = 120;
constexpr int64_t kLast = 659;

// Runs [2], [*], then `browse` at the browsing menu, then [0] in the browse,
// in premier and in the main menu.
dialogue::Outcome browse(const std::string& browse_input) {
  dialogue::Dialogue run_with{.input = "2\n*\n" + browse_input + "0\n0\n0\n"};
  dialogue::seed_list_up_to(run_with, kLast);
  return dialogue::run(run_with);
}

// What the run prints around the outputs of the queries.
std::string around(const std::string& queries) {
  return main_menu() + banner(kCount, kLast) + ask(kCount, kLast) + queries +
         browse_menu(kCount, kLast) + ask(kCount, kLast) + listing_header() + main_menu();
}

// The run printed `out`, ended with [0] and left the list files untouched.
testing::AssertionResult browsed(const dialogue::Outcome& run, const std::string& out) {
  return dialogue::matches(run, {out, list_text_up_to(kLast), "120 659"});
}

struct QueryCase {
  const char* what;
  const char* input;  // the choice and the numbers typed
  std::string shown;  // what the query prints after the menu
};

std::string twice(const std::string& text) { return text + text; }

TEST(AfficheDialogue, EachQueryPrintsExactlyItsAnswer) {
  const std::string starts = twice(kRangeStart);  // option [5] opens with two
  const std::string runs_asked = value_pair_prompts() + kDifferencePrompt + kMinimumPrompt;
  const QueryCase cases[] = {
      // [1] one prime by rank
      {"[1] rank 1", "1\n1\n", kRankPrompt + single(1)},
      {"[1] the last rank", "1\n120\n", kRankPrompt + single(120)},
      {"[1] a rank beyond the list is asked again", "1\n121\n5\n", twice(kRankPrompt) + single(5)},
      // [2] the largest prime not above a bound
      {"[2] bound 10", "2\n10\n", kBoundPrompt + single(4)},
      {"[2] bound 7, a prime", "2\n7\n", kBoundPrompt + single(4)},
      {"[2] bound 2", "2\n2\n", kBoundPrompt + single(1)},
      {"[2] bound the last prime", "2\n659\n", kBoundPrompt + single(120)},
      {"[2] bounds 1 and 660 are asked again", "2\n1\n660\n10\n",
       twice(kBoundPrompt) + kBoundPrompt + single(4)},
      // [3] every prime between two ranks; the break comes before rank 1 too
      {"[3] ranks 1 to 3", "3\n1\n3\n",
       rank_pair_prompts() + kRangeStart + kHundredBreak + entries(1, 3)},
      {"[3] ranks 98 to 103", "3\n98\n103\n",
       rank_pair_prompts() + kRangeStart + entries(98, 100) + kHundredBreak + entries(101, 103)},
      {"[3] up to the last rank", "3\n118\n120\n",
       rank_pair_prompts() + kRangeStart + entries(118, 120)},
      {"[3] one rank", "3\n7\n7\n", rank_pair_prompts() + kRangeStart + entries(7, 7)},
      {"[3] reversed ranks: both asked again", "3\n5\n3\n3\n5\n",
       twice(rank_pair_prompts()) + kRangeStart + entries(3, 5)},
      {"[3] an upper rank beyond the list: asked again alone", "3\n1\n121\n2\n",
       rank_pair_prompts() + kHighRankPrompt + kRangeStart + kHundredBreak + entries(1, 2)},
      // [4] every prime between two values
      {"[4] 24 to 28: no prime", "4\n24\n28\n", value_pair_prompts() + kRangeStart},
      {"[4] 10 to 30", "4\n10\n30\n", value_pair_prompts() + kRangeStart + entries(5, 10)},
      {"[4] up to the last prime", "4\n650\n659\n",
       value_pair_prompts() + kRangeStart + entries(119, 120)},
      {"[4] 1 to 3, after 660 asked again", "4\n1\n660\n3\n",
       value_pair_prompts() + kHighValuePrompt + kRangeStart + kHundredBreak + entries(1, 2)},
      {"[4] reversed bounds: both asked again", "4\n30\n10\n10\n30\n",
       twice(value_pair_prompts()) + kRangeStart + entries(5, 10)},
      // [5] runs with a fixed difference; each line is numbered by the
      // ordinal of its first pair among all the pairs met
      {"[5] twins from 2 to 20", "5\n2\n20\n2\n2\n",
       runs_asked + starts + run_line(1, 2, 4) + run_line(3, 5, 6) + run_line(4, 7, 8)},
      {"[5] twins from 4 to 20: 3 is below the bounds", "5\n4\n20\n2\n2\n",
       runs_asked + starts + run_line(1, 3, 4) + run_line(2, 5, 6) + run_line(3, 7, 8)},
      {"[5] twins from 2 to 18: 19 is above the bounds", "5\n2\n18\n2\n2\n",
       runs_asked + starts + run_line(1, 2, 4) + run_line(3, 5, 6)},
      {"[5] difference 6 from 240 to 280, at least 2", "5\n240\n280\n6\n2\n",
       runs_asked + starts + run_line(1, 54, 57) + run_line(4, 58, 59)},
      {"[5] difference 6 from 240 to 280, at least 3", "5\n240\n280\n6\n3\n",
       runs_asked + starts + run_line(1, 54, 57)},
      {"[5] a minimum of 1 is asked again", "5\n240\n280\n6\n1\n3\n",
       runs_asked + kMinimumPrompt + starts + run_line(1, 54, 57)},
      {"[5] lower bound above the last-but-one prime", "5\n654\n659\n2\n2\n", runs_asked + starts},
      // 647, 653, 659: a run that ends on the last recorded prime
      {"[5] a run up to the last prime", "5\n640\n659\n6\n2\n",
       runs_asked + starts + run_line(1, 118, 120)},
  };
  for (const QueryCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(browsed(browse(c.input), around(browse_menu(kCount, kLast) + c.shown)));
  }
}

TEST(AfficheDialogue, QueriesInARowEachReadTheListFromItsStart) {
  dialogue::Outcome run = browse("1\n120\n1\n1\n4\n10\n30\n2\n10\n");
  const std::string menu = browse_menu(kCount, kLast);
  EXPECT_TRUE(browsed(run, around(menu + kRankPrompt + single(120) + menu + kRankPrompt +
                                  single(1) + menu + value_pair_prompts() + kRangeStart +
                                  entries(5, 10) + menu + kBoundPrompt + single(4))));
}

TEST(AfficheDialogue, BrowsingAgainShowsTheMenuAfresh) {
  dialogue::Dialogue run_with{.input = "2\n*\n0\n*\n0\n0\n0\n"};
  dialogue::seed_list_up_to(run_with, kLast);
  dialogue::Outcome run = dialogue::run(run_with);
  EXPECT_TRUE(browsed(run, main_menu() + banner(kCount, kLast) + ask(kCount, kLast) +
                               browse_menu(kCount, kLast) + ask(kCount, kLast) +
                               browse_menu(kCount, kLast) + ask(kCount, kLast) + listing_header() +
                               main_menu()));
}

}  // namespace
