// Line editing at a terminal: the program runs on a pseudo-terminal without
// echo, so that what it writes there is exactly its standard output, and
// keys are typed once their prompt is shown (what is typed before a prompt
// is discarded). The arrows, Home/End and Ctrl-A/E move in the line, Up and
// Down recall the earlier lines of the run, Ctrl-C at an editing prompt
// clears the line, and any other interruption there ends the program with
// the terminal's modes put back.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "list_check.h"
#include "live_run.h"
#include "outcome_check.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;
using namespace texts;

const std::string kLeft = "\033[D", kRight = "\033[C", kUp = "\033[A", kDown = "\033[B";
const std::string kHome = "\033[H", kEnd = "\033[F", kCtrlA = "\001", kCtrlE = "\005";

// A run of [1] on a terminal, at its number prompt.
class EditingRun {
 public:
  explicit EditingRun(const ScopedTempDir& dir)
      : run_({.directory = dir.path(), .all_on_terminal = true, .environment = {"TERM=xterm"}}) {
    reply(main_menu(), "1\n");
    shown_ += kDecompTitle;
  }

  // Waits until the terminal shows `more` after what it showed, then types
  // `keys`; false when it never does.
  bool reply(const std::string& more, const std::string& keys) {
    shown_ += more;
    if (!run_.wait_for_out(shown_, kPatience)) return false;
    run_.type(keys);
    return true;
  }
  // Types `keys` at the number prompt; true when `result` is what is then
  // factorised. Asks for another number.
  bool factorises(const std::string& keys, const std::string& result) {
    return reply(kNumberPrompt, keys + "\n") && reply(" \n \n \t " + result + kAgainPrompt, "1\n");
  }

  // Waits until the editor reads key by key, the terminal out of its line
  // mode; false when it never does.
  bool reads_key_by_key() {
    termios modes;
    return run_.wait_until([&] { return run_.terminal_modes(modes) && !(modes.c_lflag & ICANON); },
                           kPatience);
  }

  live::Run& run() { return run_; }
  const std::string& shown() const { return shown_; }

 private:
  live::Run run_;
  std::string shown_;
};

TEST(LineEditing, KeysMoveInTheLine) {
  struct Case {
    const char* what;
    std::string keys;
  };
  // Each line becomes 315 only when its keys move the cursor as they should.
  const Case cases[] = {
      {"left arrow", "35" + kLeft + "1"},
      {"right arrow", "31" + kLeft + kLeft + kRight + kRight + "5"},
      {"Home", "15" + kHome + "3"},
      {"End", "31" + kHome + kEnd + "5"},
      {"Ctrl-A", "15" + kCtrlA + "3"},
      {"Ctrl-E", "31" + kCtrlA + kCtrlE + "5"},
  };
  ScopedTempDir dir;
  EditingRun editing(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(editing.factorises(c.keys, "315 =  (3)^2 X (5) X (7)")) << editing.run().out();
  }
  ASSERT_TRUE(editing.reply(kNumberPrompt, "21\n"));
  ASSERT_TRUE(editing.reply(" \n \n \t 21 =  (3) X (7)" + kAgainPrompt, "0\n"));
  ASSERT_TRUE(editing.reply(main_menu(), "0\n"));
  live::Ending ending = editing.run().finish(kPatience);
  EXPECT_TRUE(dialogue::matches(dialogue::outcome_of(editing.run(), ending, dir),
                                {editing.shown(), list_text_up_to(7), "4 7"}));
}

TEST(LineEditing, UpAndDownRecallTheLinesOfTheRun) {
  ScopedTempDir dir;
  EditingRun editing(dir);
  const std::string factors_35 = "35 =  (5) X (7)";
  ASSERT_TRUE(editing.factorises("35", factors_35));
  // Up: the "1" that asked for another number, then 35.
  ASSERT_TRUE(editing.factorises(kUp + kUp, factors_35));
  // Down comes back to the line being typed.
  ASSERT_TRUE(editing.factorises(kUp + kUp + kDown + kDown + "21", "21 =  (3) X (7)"));
  // Ctrl-D on an empty line is the end of the input, after a line end.
  ASSERT_TRUE(editing.reply(kNumberPrompt, "\004"));
  ASSERT_TRUE(editing.reply("\n", ""));
  live::Ending ending = editing.run().finish(kPatience);
  EXPECT_TRUE(dialogue::matches(dialogue::outcome_of(editing.run(), ending, dir),
                                {editing.shown(), list_text_up_to(7), "4 7"}));
}

// Ctrl-C while the line editor reads drops what was typed and asks the same
// question again on a fresh line; the program goes on.
TEST(LineEditing, CtrlCAtAnEditingPromptClearsTheLine) {
  ScopedTempDir dir;
  EditingRun editing(dir);
  ASSERT_TRUE(editing.factorises("35", "35 =  (5) X (7)"));
  ASSERT_TRUE(editing.reply(kNumberPrompt, "12"));
  ASSERT_TRUE(editing.reads_key_by_key());
  editing.run().send(SIGINT);
  // "^C" as the terminal shows the key, then the prompt's last line again.
  ASSERT_TRUE(editing.reply("^C\n" + kNumberPrompt.substr(kNumberPrompt.rfind('\n') + 1), "21\n"))
      << editing.run().out();
  ASSERT_TRUE(editing.reply(" \n \n \t 21 =  (3) X (7)" + kAgainPrompt, "0\n"))
      << editing.run().out();
  ASSERT_TRUE(editing.reply(main_menu(), "0\n"));
  live::Ending ending = editing.run().finish(kPatience);
  EXPECT_TRUE(dialogue::matches(dialogue::outcome_of(editing.run(), ending, dir),
                                {editing.shown(), list_text_up_to(7), "4 7"}));
}

// Any other signal while the line editor reads ends the program at once
// with 128 + its number, the list as its last command left it, and the
// terminal back in the modes it had, not in the line editor's own.
TEST(LineEditing, OtherSignalsAtAnEditingPromptPutTheTerminalBack) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    ScopedTempDir dir;
    EditingRun editing(dir);
    ASSERT_TRUE(editing.factorises("35", "35 =  (5) X (7)"));
    ASSERT_TRUE(editing.reply(kNumberPrompt, "12"));
    ASSERT_TRUE(editing.reads_key_by_key());
    editing.run().send(signal_number);
    termios modes;
    live::Ending ending = editing.run().finish(kPatience);
    EXPECT_EQ(ending.status, 128 + signal_number);
    EXPECT_EQ(editing.run().out(), editing.shown());
    ASSERT_TRUE(editing.run().terminal_modes(modes));
    EXPECT_TRUE(modes.c_lflag & ICANON);
    int64_t count = 0;
    EXPECT_TRUE(list_check::consistent(dir, &count));
    EXPECT_EQ(count, 4);
  }
}

}  // namespace
