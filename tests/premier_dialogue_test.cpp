// premier (main-menu [2]) end to end on the real binary: the listing
// commands with their exact output, the silent re-asks, the list files
// afterwards, how [*] hands over to affiche and comes back, and a command
// typed after another program has extended the list.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dialogue.h"
#include "expected_texts.h"
#include "live_run.h"
#include "outcome_check.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using namespace texts;

// The two list files holding the first `count` primes.
std::string list_of(int64_t count) { return list_text_up_to(nth_prime(count)); }
std::string header_of(int64_t count) { return num(count) + " " + num(nth_prime(count)); }

struct CommandCase {
  const char* what;
  int64_t seeded;        // primes listed before the run
  const char* commands;  // typed at premier, the last one ending it
  std::string shown;     // what premier prints after its banner
  int64_t count_after;   // primes listed in both files afterwards
};

TEST(PremierDialogue, CommandsListShowAndGrowTheList) {
  const CommandCase cases[] = {
      {"fresh list, [5]: ranks 3 to 7", 2, "5\n0\n",
       fresh_prompt() + fresh_listing_header() + entries(3, 7) + ask(7, 17) + listing_header(), 7},
      {"fresh list, [-20]: 23 computed and counted, not shown", 2, "-20\n0\n",
       fresh_prompt() + fresh_listing_header() + entries(3, 8) + ask(9, 23) + listing_header(), 9},
      {"fresh list, [=-20]: the largest prime not above 20", 2, "=-20\n0\n",
       fresh_prompt() + answer(8) + ask(9, 23) + listing_header(), 9},
      {"[=-K] with K the last prime: one prime computed", 7, "=-17\n=0\n",
       ask(7, 17) + answer(7) + ask(8, 19), 8},
      {"[=K] with K the count: nothing computed", 7, "=7\n=0\n",
       ask(7, 17) + answer(7) + ask(7, 17), 7},
      {"[=K] beyond the list: computed silently", 7, "=10\n=0\n",
       ask(7, 17) + answer(10) + ask(10, 29), 10},
      {"[-K] with K prime: K shown, the next prime counted", 7, "-29\n0\n",
       ask(7, 17) + listing_header() + entries(8, 10) + ask(11, 31) + listing_header(), 11},
      {"[+K] is [K]", 7, "+1\n0\n",
       ask(7, 17) + listing_header() + entries(8, 8) + ask(8, 19) + listing_header(), 8},
      {"fresh list, [0]: the listing header of 2 and 3", 2, "0\n",
       fresh_prompt() + fresh_listing_header(), 2},
      {"[0]: the listing header alone", 7, "0\n", ask(7, 17) + listing_header(), 7},
      {"[=0] ends silently", 2, "=0\n", fresh_prompt(), 2},
      {"[*] is refused while the list holds only 2 and 3", 2, "*\n0\n",
       fresh_prompt() + fresh_prompt() + fresh_listing_header(), 2},
      // The "=" of a refused command must not stick to the next one: 2 lists
      // two primes instead of asking for rank 2.
      {"ranks and bounds below the list are asked for again", 7, "=6\n-16\n=-16\n2\n0\n",
       ask(7, 17) + ask(7, 17) + ask(7, 17) + ask(7, 17) + listing_header() + entries(8, 9) +
           ask(9, 23) + listing_header(),
       9},
      // 7 + (2^63 - 7) does not fit, nor does the bound 2^63 of -2^63.
      {"targets beyond 2^63 - 1 are asked for again", 7,
       "9223372036854775807\n9223372036854775801\n-9223372036854775808\n"
       "=-9223372036854775808\n0\n",
       ask(7, 17) + ask(7, 17) + ask(7, 17) + ask(7, 17) + ask(7, 17) + listing_header(), 7},
      {"a listing crossing rank 101 breaks before it", 95, "10\n0\n",
       ask(95, 499) + listing_header() + entries(96, 100) + kHundredBreak + entries(101, 105) +
           ask(105, 571) + listing_header(),
       105},
      {"a listing from rank 199 to 203 breaks before 201 only", 198, "5\n0\n",
       ask(198, nth_prime(198)) + listing_header() + entries(199, 200) + kHundredBreak +
           entries(201, 203) + ask(203, nth_prime(203)) + listing_header(),
       203},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    dialogue::Dialogue run_with{.input = "2\n" + std::string(c.commands) + "0\n"};
    dialogue::seed_list_up_to(run_with, nth_prime(c.seeded));
    EXPECT_TRUE(dialogue::matches(
        dialogue::run(run_with),
        {main_menu() + banner(c.seeded, nth_prime(c.seeded)) + c.shown + main_menu(),
         list_of(c.count_after), header_of(c.count_after)}));
  }
}

TEST(PremierDialogue, BrowsingNeitherRepeatsTheBannerNorRewritesTheHeader) {
  // The header ends with a line feed, which a rewrite would drop: the second
  // row shows that the command after the browse does rewrite it.
  struct Case {
    const char* input;
    std::string after_browse;
    std::string header_after;
  };
  const Case cases[] = {
      {"2\n*\n0\n", "", "7 17\n"},  // the input ends after the browse
      {"2\n*\n0\n=0\n", main_menu(), "7 17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    dialogue::Dialogue run_with{.input = c.input};
    dialogue::seed_list_up_to(run_with, 17);
    run_with.header = "7 17\n";
    EXPECT_TRUE(dialogue::matches(dialogue::run(run_with),
                                  {main_menu() + banner(7, 17) + ask(7, 17) + browse_menu(7, 17) +
                                       ask(7, 17) + c.after_browse,
                                   list_of(7), c.header_after}));
  }
}

TEST(PremierDialogue, BrowseRightAfterAListingSeesTheLastPrimeListed) {
  // [5], then [*] and rank 7 (17, appended by this call), back, then [2].
  dialogue::Outcome run = dialogue::run({.input = "2\n5\n*\n1\n7\n0\n2\n0\n0\n"});
  EXPECT_TRUE(
      dialogue::matches(run, {main_menu() + banner(2, 3) + fresh_prompt() + fresh_listing_header() +
                                  entries(3, 7) + ask(7, 17) + browse_menu(7, 17) + kRankPrompt +
                                  single(7) + browse_menu(7, 17) + ask(7, 17) + listing_header() +
                                  entries(8, 9) + ask(9, 23) + listing_header() + main_menu(),
                              list_of(9), header_of(9)}));
}

TEST(PremierDialogue, SecondCallBannerShowsTheListTheFirstLeft) {
  dialogue::Outcome run = dialogue::run({.input = "2\n5\n0\n2\n0\n0\n"});
  EXPECT_TRUE(
      dialogue::matches(run, {main_menu() + banner(2, 3) + fresh_prompt() + fresh_listing_header() +
                                  entries(3, 7) + ask(7, 17) + listing_header() + main_menu() +
                                  banner(7, 17) + ask(7, 17) + listing_header() + main_menu(),
                              list_of(7), "7 17"}));
}

// --- What one cycle hands to the next: "=" (un) and "*" (voir) ----------------

// The listing's prompt alone, as controle writes it again after a refused line.
std::string prompt_again() {
  return "\n \n \n \t [K]  ou  [-K]  ou  [=K]  ou  [=-K]   ou   [*]  ou   [0]  ? : ";
}

// How the state is left before the next command, from a list of 10 primes.
struct Prelude {
  const char* what;
  const char* input;
  std::string shown;  // from the first prompt to the browse or the answer
  int64_t count;      // primes listed afterwards
  bool equals;        // a "=" is still held for the next command
};

// The command typed next, for a list of `count` primes, with or without a
// "=" held from before.
struct Next {
  std::string input;
  std::string shown;  // up to the prompt that follows it, excluded
  int64_t count;      // primes listed afterwards
  bool ends;          // the command ends premier
};

// K: [=K] to rank count + 2 when a "=" is held, else [K] with that K.
Next rank_command(int64_t count, bool equals) {
  int64_t k = count + 2;
  if (equals) return {num(k) + "\n", answer(k), k, false};
  return {num(k) + "\n", listing_header() + entries(count + 1, count + k), count + k, false};
}

// -B, with B just below the prime of rank count + 3: [=-B] or [-B].
Next bound_command(int64_t count, bool equals, const char* prefix = "-") {
  std::string input = prefix + num(nth_prime(count + 3) - 1) + "\n";
  std::string shown = equals ? answer(count + 2) : listing_header() + entries(count + 1, count + 2);
  return {input, shown, count + 3, false};
}

std::vector<std::pair<const char*, Next>> next_commands(int64_t count, bool equals) {
  Next equals_rank = rank_command(count, true);
  equals_rank.input = "=" + equals_rank.input;
  Next browse = rank_command(count, equals);  // a "=" held outlives a second browse too
  browse.input = "*\n0\n" + browse.input;
  browse.shown = browse_menu(count, nth_prime(count)) + ask(count, nth_prime(count)) + browse.shown;
  return {
      {"K", rank_command(count, equals)},
      {"-K", bound_command(count, equals)},
      {"=K", equals_rank},
      {"=-K", bound_command(count, true, "=-")},
      {"0", {"0\n", equals ? "" : listing_header(), count, true}},
      {"=0", {"=0\n", "", count, true}},
      {"*, then K", browse},
  };
}

TEST(PremierDialogue, AnEqualsSignBeforeABrowseCountsForTheNextCommand) {
  const std::string browse_of_10 = browse_menu(10, 29);
  const std::string equals_then_browse = ask(10, 29) + prompt_again() + browse_of_10;
  const Prelude preludes[] = {
      {"'=' alone, then *", "=\n*\n0\n", equals_then_browse, 10, true},
      {"'=abc' refused, then *", "=abc\n*\n0\n", equals_then_browse, 10, true},
      {"'=*' refused, then *", "=*\n*\n0\n", equals_then_browse, 10, true},
      {"'==5' refused, then *", "==5\n*\n0\n", equals_then_browse, 10, true},
      {"'=-0' refused, then *", "=-0\n*\n0\n", equals_then_browse, 10, true},
      {"'=+' refused, then *", "=+\n*\n0\n", equals_then_browse, 10, true},
      {"* alone", "*\n0\n", ask(10, 29) + browse_of_10, 10, false},
      {"=K carried out", "=12\n", ask(10, 29) + answer(12), 12, false},
      {"=-K carried out", "=-40\n", ask(10, 29) + answer(12), 13, false},
      // A rank below the list: asked again, and the "=" goes with the refusal.
      {"'=', then a rank below the list", "=\n5\n", ask(10, 29) + prompt_again(), 10, false},
  };
  for (const Prelude& prelude : preludes) {
    for (const auto& [what, next] : next_commands(prelude.count, prelude.equals)) {
      SCOPED_TRACE(std::string(prelude.what) + ", then " + what);
      dialogue::Dialogue run_with{.input = "2\n" + std::string(prelude.input) + next.input +
                                           (next.ends ? "" : "=0\n") + "0\n"};
      dialogue::seed_list_up_to(run_with, 29);
      std::string tail = next.ends ? "" : ask(next.count, nth_prime(next.count));
      EXPECT_TRUE(dialogue::matches(
          dialogue::run(run_with),
          {main_menu() + banner(10, 29) + prelude.shown +
               ask(prelude.count, nth_prime(prelude.count)) + next.shown + tail + main_menu(),
           list_of(next.count), header_of(next.count)}));
    }
  }
}

// --- Another program extending the list while premier waits at its prompt ----

// What `run` writes from `seen` on until its output ends with `end` (or it
// ends, or the patience runs out); `seen` moves past it.
std::string said_until(live::Run& run, size_t& seen, const std::string& end) {
  run.wait_until([&] { return run.out().size() > seen && run.out().ends_with(end); }, kPatience);
  std::string said = run.out().substr(seen);
  seen = run.out().size();
  return said;
}

TEST(PremierDialogue, CommandsCountFromTheListAsItStandsWhenTyped) {
  ScopedTempDir dir;
  dir.write("liste1.txt", list_of(7));
  dir.write("NN1.txt", header_of(7));
  live::Run program({.directory = dir.path(), .input = "2\n", .input_stays_open = true});
  size_t seen = 0;
  EXPECT_EQ(said_until(program, seen, ask(7, 17)), main_menu() + banner(7, 17) + ask(7, 17));
  // While premier waits at its prompt, another run lists 5 more primes; it
  // would wait for ever (and be stopped) if premier held the list's lock.
  {
    live::Run other({.directory = dir.path(), .input = "2\n5\n0\n0\n", .output_discarded = true});
    ASSERT_EQ(other.finish(kPatience).status, 1);
  }
  ASSERT_EQ(dir.read("NN1.txt"), header_of(12));
  // Rank 9 was above the count of 7 shown, but is below the 12 listed now:
  // asked again, with the list as it stands.
  program.type("=9\n");
  EXPECT_EQ(said_until(program, seen, ask(12, 37)), ask(12, 37));
  // [3] lists ranks 13 to 15, not 8 to 10 again.
  program.type("3\n");
  EXPECT_EQ(said_until(program, seen, ask(15, 47)),
            listing_header() + entries(13, 15) + ask(15, 47));
  program.type("=0\n0\n");
  live::Ending ending = program.finish(kPatience);
  EXPECT_TRUE(
      dialogue::matches(dialogue::outcome_of(program, ending, dir),
                        {program.out().substr(0, seen) + main_menu(), list_of(15), header_of(15)}));
}

}  // namespace
