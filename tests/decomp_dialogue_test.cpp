// Choice [1], factorisation, end to end on the real binary: the exact
// console text, both list files afterwards and the exit status, for the
// numbers whose results and list growth are known.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dialogue.h"
#include "expected_texts.h"
#include "outcome_check.h"
#include "primes_reference.h"

namespace {

using namespace texts;

// The list files holding the primes up to `last`.
std::string header_up_to(uint64_t last) { return list_up_to(last).header; }

struct NumberCase {
  std::string n;
  std::string result;  // what follows " \n \n \t "
  uint64_t last;       // last prime of the list afterwards (fresh list: 3)
};

TEST(DecompDialogue, OneNumberFromAFreshList) {
  const NumberCase cases[] = {
      {"1", "1 =  ", 3},  // no divisor is tried
      {"2", "2  est un nombre premier. ", 3},
      {"3", "3  est un nombre premier. ", 3},
      {"4", "4 =  (2)^2", 3},
      {"12", "12 =  (2)^2 X (3)", 3},
      {"18", "18 =  (2) X (3)^2", 3},
      {"49", "49 =  (7)^2", 7},           // 5 and 7 appended
      {"35", "35 =  (5) X (7)", 7},       // 7 only ends the loop
      {"202", "202 =  (2) X (101)", 11},  // 11: first prime above isqrt(101)
      {"18446744073709551616", "18446744073709551616 =  (2)^64", 3},  // 2^64
      {"+1000003", "1000003  est un nombre premier. ", 1009},  // up to the first prime above 1000
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.n);
    dialogue::Outcome run = dialogue::run({.input = "1\n" + c.n + "\n0\n0\n"});
    EXPECT_TRUE(
        dialogue::matches(run, {main_menu() + kDecompTitle + factorisation(c.result) + main_menu(),
                                list_text_up_to(c.last), header_up_to(c.last)}));
  }
}

TEST(DecompDialogue, SecondNumberAppendsNothingAndTheTitleComesOnce) {
  // 35 appends 5 and 7; 12 needs only 2 and 3.
  dialogue::Outcome run = dialogue::run({.input = "1\n35\n1\n12\n0\n0\n"});
  EXPECT_TRUE(
      dialogue::matches(run, {main_menu() + kDecompTitle + factorisation("35 =  (5) X (7)") +
                                  factorisation("12 =  (2)^2 X (3)") + main_menu(),
                              "2 3 5 7 ", "4 7"}));
}

TEST(DecompDialogue, HeaderNotRewrittenWhenTheListSuffices) {
  // A header in another layout than the program writes shows any rewrite.
  dialogue::Dialogue input{.input = "1\n202\n1\n35\n0\n0\n"};
  input.liste = list_text_up_to(97);
  input.header = "25  97\n";
  dialogue::Outcome run = dialogue::run(input);
  EXPECT_TRUE(
      dialogue::matches(run, {main_menu() + kDecompTitle + factorisation("202 =  (2) X (101)") +
                                  factorisation("35 =  (5) X (7)") + main_menu(),
                              list_text_up_to(97), "25  97\n"}));
}

TEST(DecompDialogue, ZeroAndNonNumbersAreAskedAgain) {
  dialogue::Outcome run = dialogue::run({.input = "1\n0\n-6\n00\nsix\n6\n0\n0\n"});
  EXPECT_TRUE(dialogue::matches(
      run, {main_menu() + kDecompTitle + kNumberPrompt + kNumberPrompt + kNumberPrompt +
                kNumberPrompt + factorisation("6 =  (2) X (3)") + main_menu(),
            "2 3 ", "2 3"}));
}

TEST(DecompDialogue, HeaderCountsTheAppendsBeforeTheQuestion) {
  // The input ends at the question: the primes of 35 are already counted.
  dialogue::Outcome run = dialogue::run({.input = "1\n35\n"});
  EXPECT_TRUE(dialogue::matches(
      run, {main_menu() + kDecompTitle + factorisation("35 =  (5) X (7)"), "2 3 5 7 ", "4 7"}));
}

}  // namespace
