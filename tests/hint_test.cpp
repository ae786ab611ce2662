// Hints for a person at a terminal: when standard input and standard error
// are terminals, a refused line is followed on standard error by one short
// sentence that says what the prompt expects. Standard output keeps its
// bytes, and piped input never gets a hint. Each line is typed once its
// prompt is shown, as a person would (type-ahead is discarded).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "live_run.h"
#include "outcome_check.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;
using namespace texts;

// What the terminal shows next, then the line typed there. `hint` is the
// sentence that the line typed before it earned (empty: none).
struct Step {
  std::string hint;
  std::string shown;
  std::string typed;
};

struct Case {
  const char* what;
  std::vector<Step> steps;  // the last types [0] at the main menu
};

// The list of the primes up to 17: 7 primes.
const std::string kListe = list_text_up_to(17);
const std::string kHeader = "7 17";

// The prompt of the listing once the list has more than 2 primes.
const std::string kListingPrompt =
    "\n \n \n \t [K]  ou  [-K]  ou  [=K]  ou  [=-K]   ou   [*]  ou   [0]  ? : ";
const std::string kWholeNumber =
    "Il faut un nombre entier d'au moins 1, ecrit en chiffres sans espace.";
const std::string kBoundsOrder =
    "La premiere limite ne doit pas depasser la seconde : les deux sont redemandees.";

std::vector<Case> cases() {
  return {
      {"main menu",
       {{"", main_menu(), "6\n"},
        {"Il faut un seul chiffre, de 0 a 5.", kChoicePrompt, " 1\n"},
        {"Il faut un seul chiffre, de 0 a 5.", kChoicePrompt, "0\n"}}},
      {"[1] a number with a letter, then 0",
       {{"", main_menu(), "1\n"},
        {"", kDecompTitle + kNumberPrompt, "12a4\n"},
        {kWholeNumber, kNumberPrompt, "0\n"},
        {kWholeNumber, kNumberPrompt, "15\n"},
        {"", " \n \n \t 15 =  (3) X (5)" + kAgainPrompt, "oui\n"},
        {"Il faut 0 ou 1.", kAgainPrompt, "0\n"},
        {"", main_menu(), "0\n"}}},
      {"[3] bounds in decreasing order",
       {{"", main_menu(), "3\n"},
        {"", " \n " + kLowerPrompt, "20\n"},
        {"", " \n  " + kUpperPrompt, "10\n"},
        {kBoundsOrder, kLowerPrompt, "10\n"},
        {"", " \n  " + kUpperPrompt, "20\n"},
        {"", kRangeDisplayPrompt, "1\n"},
        {"", range_count_line("4") + main_menu(), "0\n"}}},
      {"[4] [2] limits in decreasing order",
       {{"", main_menu(), "4\n"},
        {"", concat_menu(), "2\n"},
        {"", kLowerPrompt, "30\n"},
        {"", " \n  " + kUpperPrompt, "1\n"},
        {"", kConcatDisplayPrompt, "1\n"},
        {kBoundsOrder, kLowerPrompt, "5\n"},
        {"", " \n  " + kUpperPrompt, "5\n"},
        {"", kConcatDisplayPrompt, "1\n"},
        {"", search_text(2, "5", "5", true, "", 1) + concat_menu(), "0\n"},
        {"", main_menu(), "0\n"}}},
      {"[2] a rank below the list, a bound below its last prime",
       {{"", main_menu(), "2\n"},
        {"", banner(7, 17) + ask(7, 17), "=3\n"},
        {"Avec =K, K doit valoir au moins 7, le nombre de nombres premiers de la liste ; ce "
         "nombre premier est deja dans la liste : [*], puis [1], le montre.",
         ask(7, 17), "=-10\n"},
        {"Avec -K ou =-K, K doit valoir au moins 17, le dernier nombre premier de la liste ; ce "
         "nombre premier est deja dans la liste : [*], puis [2], le montre.",
         ask(7, 17), "-10\n"},
        {"Avec -K ou =-K, K doit valoir au moins 17, le dernier nombre premier de la liste.",
         ask(7, 17), "x\n"},
        // controle asks again with the prompt alone.
        {"Il faut K, -K, =K ou =-K, K etant un nombre entier ecrit en chiffres, ou bien * ou 0.",
         kListingPrompt, "0\n"},
        {"", listing_header() + main_menu(), "0\n"}}},
      {"[*] a rank beyond the list",
       {{"", main_menu(), "2\n"},
        {"", banner(7, 17) + ask(7, 17), "*\n"},
        {"", browse_menu(7, 17), "1\n"},
        {"", kRankPrompt, "8\n"},
        {"Il faut un nombre entier de 1 a 7, ecrit en chiffres sans espace.", kRankPrompt, "7\n"},
        {"", single(7) + browse_menu(7, 17), "0\n"},
        {"", ask(7, 17), "0\n"},
        {"", listing_header() + main_menu(), "0\n"}}},
  };
}

// What one step shows: on standard output alone, or on the terminal with its
// hint before it.
std::string step_text(const Step& step, bool with_hints) {
  return (with_hints && !step.hint.empty() ? "  " + step.hint + "\n" : "") + step.shown;
}

// Standard output alone, or the terminal with the hints among it.
std::string expected(const Case& c, bool with_hints) {
  std::string text;
  for (const Step& step : c.steps) text += step_text(step, with_hints);
  return text;
}

TEST(Hints, ARefusedLineIsToldWhatThePromptExpects) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    dir.write("liste1.txt", kListe);
    dir.write("NN1.txt", kHeader);
    live::Run run({.directory = dir.path(), .all_on_terminal = true});
    std::string shown;
    for (const Step& step : c.steps) {
      shown += step_text(step, true);
      ASSERT_TRUE(run.wait_for_out(shown, kPatience)) << run.out();
      run.type(step.typed);
    }
    live::Ending ending = run.finish(kPatience);
    // The terminal is standard output and standard error at once.
    EXPECT_TRUE(dialogue::matches(dialogue::outcome_of(run, ending, dir),
                                  {expected(c, true), kListe, kHeader}));
  }
}

TEST(Hints, PipedInputIsNeverHinted) {
  // Standard error is a terminal, as a person who pipes a file in has it.
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    dir.write("liste1.txt", kListe);
    dir.write("NN1.txt", kHeader);
    std::string input;
    for (const Step& step : c.steps) input += step.typed;
    live::Run run({.directory = dir.path(), .input = input, .error_on_terminal = true});
    live::Ending ending = run.finish(kPatience);
    EXPECT_TRUE(dialogue::matches(dialogue::outcome_of(run, ending, dir),
                                  {expected(c, false), kListe, kHeader}));
  }
}

// Where [*] is not offered (the list holds only 2 and 3), the refusals of
// =K and =-K do not point to it.
TEST(Hints, NoBrowsingHintWhereBrowsingIsNotOffered) {
  ScopedTempDir dir;
  const Step steps[] = {
      {"", main_menu(), "2\n"},
      {"", banner(2, 3) + fresh_prompt(), "=1\n"},
      {"Avec =K, K doit valoir au moins 2, le nombre de nombres premiers de la liste.",
       fresh_prompt(), "=-2\n"},
      {"Avec -K ou =-K, K doit valoir au moins 3, le dernier nombre premier de la liste.",
       fresh_prompt(), "0\n"},
      {"", fresh_listing_header() + main_menu(), "0\n"},
  };
  live::Run run({.directory = dir.path(), .all_on_terminal = true});
  std::string shown;
  for (const Step& step : steps) {
    shown += step_text(step, true);
    ASSERT_TRUE(run.wait_for_out(shown, kPatience)) << run.out();
    run.type(step.typed);
  }
  live::Ending ending = run.finish(kPatience);
  EXPECT_TRUE(dialogue::matches(dialogue::outcome_of(run, ending, dir),
                                {shown, kInitialList, kInitialHeader}));
}

}  // namespace
