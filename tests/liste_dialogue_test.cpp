// Choice [3], primes between two bounds, end to end on the real binary: the
// exact console text, both list files afterwards and the exit status, for
// the ranges whose primes and list growth are known.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue.h"
#include "expected_texts.h"
#include "outcome_check.h"

namespace {

using namespace texts;

// The first 25 primes, those below 100.
const std::vector<int64_t> kBelow100 = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                        43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97};

struct RangeCase {
  std::string lo, hi;
  bool count_only;
  std::vector<int64_t> primes;
  std::string liste, header;  // afterwards, from a fresh list
};

TEST(ListeDialogue, RangesFromAFreshList) {
  const RangeCase cases[] = {
      {"1", "1", false, {}, "2 3 ", "2 3"},
      {"1", "10", false, {2, 3, 5, 7}, "2 3 ", "2 3"},
      {"1", "10", true, {2, 3, 5, 7}, "2 3 ", "2 3"},
      {"2", "2", false, {2}, "2 3 ", "2 3"},
      {"3", "3", false, {3}, "2 3 ", "2 3"},
      {"4", "4", false, {}, "2 3 ", "2 3"},  // moved up to 5, above the bound
      {"9", "9", false, {}, "2 3 ", "2 3"},
      {"10", "20", false, {11, 13, 17, 19}, "2 3 5 ", "3 5"},  // 11 needs 5 to end
      {"1", "100", false, kBelow100, "2 3 5 7 11 ", "5 11"},   // 97 needs 11
      {"1", "100", true, kBelow100, "2 3 5 7 11 ", "5 11"},
      {"25", "25", false, {}, "2 3 5 ", "3 5"},  // 5 appended to reject 25
      // 2^63 - 3 (by 5), 2^63 - 1 (by 7): the scan stops after 2^63 - 1.
      {"9223372036854775805", "9223372036854775807", false, {}, "2 3 5 7 ", "4 7"},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.lo + ".." + c.hi + (c.count_only ? " count" : " list"));
    std::string input = "3\n" + c.lo + "\n" + c.hi + "\n" + (c.count_only ? "1" : "0") + "\n0\n";
    dialogue::Outcome run = dialogue::run({.input = input});
    std::string shown = c.count_only ? "" : kRangeHeading + range_items(c.primes);
    EXPECT_TRUE(
        dialogue::matches(run, {main_menu() + range_questions() + shown +
                                    range_count_line(std::to_string(c.primes.size())) + main_menu(),
                                c.liste, c.header}));
  }
}

TEST(ListeDialogue, BoundsOutOfOrderAreBothAskedAgain) {
  dialogue::Outcome run = dialogue::run({.input = "3\n10\n5\n1\n10\n0\n0\n"});
  const std::string bounds = kLowerPrompt + kBetweenPrompts + kUpperPrompt;
  EXPECT_TRUE(dialogue::matches(
      run, {main_menu() + " \n " + bounds + bounds + kRangeDisplayPrompt + kRangeHeading +
                range_items({2, 3, 5, 7}) + range_count_line("4") + main_menu(),
            kInitialList, kInitialHeader}));
}

TEST(ListeDialogue, RefusedLinesRepeatOnlyTheirPrompt) {
  // Lower: 0, then 5. Upper: 2^63, -7, then 5. Display choice: 2, then 0.
  dialogue::Outcome run = dialogue::run(
      {.input = "3\n0\n5\n9223372036854775808\n-7\n5\n2\n0\n0\n"});
  EXPECT_TRUE(dialogue::matches(
      run, {main_menu() + " \n " + kLowerPrompt + kLowerPrompt + kBetweenPrompts + kUpperPrompt +
                kUpperPrompt + kUpperPrompt + kRangeDisplayPrompt + kRangeDisplayPrompt +
                kRangeHeading + range_items({5}) + range_count_line("1") + main_menu(),
            kInitialList, kInitialHeader}));
}

TEST(ListeDialogue, HeaderNotRewrittenWhenTheListSuffices) {
  // A header in another layout than the program writes shows any rewrite.
  dialogue::Dialogue input{.input = "3\n1\n100\n1\n0\n"};
  input.liste = "2 3 5 7 11 13 ";
  input.header = "6  13\n";
  dialogue::Outcome run = dialogue::run(input);
  EXPECT_TRUE(dialogue::matches(
      run, {main_menu() + range_questions() + range_count_line("25") + main_menu(),
            "2 3 5 7 11 13 ", "6  13\n"}));
}

}  // namespace
