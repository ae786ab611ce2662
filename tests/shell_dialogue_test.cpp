// The shell end to end, on the real binary: start-up creation of the list
// files, the main menu and its prompt, [5], and the two ways out ([0] and end
// of input). One test drives the program from a terminal to show that
// type-ahead is discarded there.
#include <gtest/gtest.h>

#include <string>

#include "dialogue.h"
#include "expected_texts.h"
#include "live_run.h"
#include "outcome_check.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using namespace texts;

std::string repeat(const std::string& text, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += text;
  return all;
}

struct StartCase {
  const char* what;
  std::optional<std::string> liste_before, header_before;
  std::string liste_after, header_after;
};

TEST(ShellDialogue, StartUpCreatesBothFilesWhenEitherIsMissing) {
  const StartCase cases[] = {
      {"neither file", std::nullopt, std::nullopt, kInitialList, kInitialHeader},
      {"only liste1.txt", "2 3 5 7 ", std::nullopt, kInitialList, kInitialHeader},
      {"only NN1.txt", std::nullopt, "4 7", kInitialList, kInitialHeader},
      {"both files", "2 3 5 7 11 13 ", "6 13", "2 3 5 7 11 13 ", "6 13"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    dialogue::Outcome run = dialogue::run(
        {.input = "0\n", .liste = c.liste_before, .header = c.header_before});
    EXPECT_TRUE(dialogue::matches(run, {main_menu(), c.liste_after, c.header_after}));
  }
}

// Each from a fresh directory; the list files stay as start-up makes them.
TEST(ShellDialogue, MenuDialogues) {
  struct Case {
    const char* what;
    std::string input;
    std::string out;
  };
  const Case cases[] = {
      // An empty line, "6", "12", " 1", "1 " and "a", then [0].
      {"refused choices bring back the prompt alone", "\n6\n12\n 1\n1 \na\n0\n",
       main_menu() + repeat(kChoicePrompt, 6)},
      // Read in pieces, this line would bring the prompt back once per piece.
      {"a long line is refused once as a whole", std::string(200000, '1') + "\n0\n",
       main_menu() + kChoicePrompt},
      // From a pipe, lines given ahead are all used: nothing is discarded.
      {"the explanation, then the menu again", "5\n5\n0\n",
       main_menu() + repeat(explanation() + main_menu(), 2)},
      {"output larger than the console buffer arrives whole", repeat("5\n", 40) + "0\n",
       main_menu() + repeat(explanation() + main_menu(), 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(dialogue::matches(dialogue::run({.input = c.input}),
                                  {c.out, kInitialList, kInitialHeader}));
  }
}

TEST(ShellDialogue, EndOfInputQuitsLikeChoiceZero) {
  struct Case {
    const char* input;
    std::string out;
  };
  const Case cases[] = {
      {"", main_menu()},
      {"5\n", main_menu() + explanation() + main_menu()},
      {"5", main_menu() + explanation() + main_menu()},  // last line without line end
      {"7\n", main_menu() + kChoicePrompt},              // after a refused line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    dialogue::Dialogue session{.input = c.input};
    dialogue::seed_list_up_to(session, 1000);
    EXPECT_TRUE(dialogue::matches(dialogue::run(session), {c.out, session.liste, "168 997"}));
  }
}

TEST(ShellTerminal, TypeAheadIsDiscardedBeforeThePrompt) {
  ScopedTempDir dir;
  // "5" is typed before the program asks anything: it must not be taken as a
  // choice. The runner starts the program once the line waits on the terminal.
  live::Run run({.directory = dir.path(), .input = "5\n", .all_on_terminal = true});
  ASSERT_TRUE(run.wait_for_out(main_menu(), kPatience));
  run.type("0\n");
  live::Ending ending = run.finish(kPatience);
  EXPECT_TRUE(dialogue::matches(dialogue::outcome_of(run, ending, dir),
                                {main_menu(), kInitialList, kInitialHeader}));
}

}  // namespace
