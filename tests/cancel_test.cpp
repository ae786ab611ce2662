// Ctrl-C at a terminal: when standard input and standard error are
// terminals, SIGINT during a computation stops it at its next safe point,
// the primes appended so far saved and counted as on every way out; one line
// on standard error tells how far the list got, and the main menu comes
// back; a count by formula runs in a child process, which is ended. Every
// other signal still ends the program, and so does SIGINT from a pipe (interrupt_test.cpp) or at a
// prompt (line_editing_test.cpp).
#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/growth_text.h"
#include "expected_texts.h"
#include "list_check.h"
#include "live_run.h"
#include "outcome_check.h"
#include "primelist/growth_cost.h"
#include "primelist/rank_offset.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;
using namespace texts;

// The terminal without the progress lines (drawn after a quiet second,
// each ended by the erase-to-end-of-line sequence) and their erasure.
std::string without_progress(std::string text) {
  for (size_t at; (at = text.find("\r  Calcul en cours")) != std::string::npos;) {
    text.erase(at, text.find("\033[K", at) + 3 - at);
  }
  for (size_t at; (at = text.find("\r\033[K")) != std::string::npos;) text.erase(at, 4);
  return text;
}

// What the terminal shows next, then the line typed there.
struct Step {
  std::string shown;
  std::string typed;
};

struct Case {
  const char* what;
  std::vector<Step> steps;                         // up to the start of a long computation
  std::function<bool(const ScopedTempDir&)> busy;  // true once deep in it
  std::string announced{};                         // the line that announces a long growth, if any
};

// The line said before a growth of the list to rank `rank` from 2 and 3.
std::string announced_growth(int64_t rank) {
  const int64_t bytes = canonical_size(rank) - 4;
  return growth_notice(bytes, growth_seconds(bytes)) + "\n";
}

std::vector<Case> cases() {
  return {
      {"growth of [=30000000]",
       {{main_menu(), "2\n"}, {banner(2, 3) + fresh_prompt(), "=30000000\n"}},
       [](const ScopedTempDir& dir) { return list_check::list_size(dir) > 300000; },
       announced_growth(30000000)},
      {"count of [3] over [10^15, 10^15 + 3 10^8]",
       {{main_menu(), "3\n"},
        {" \n " + kLowerPrompt, "1000000000000000\n"},
        {" \n  " + kUpperPrompt, "1000000300000000\n"},
        {kRangeDisplayPrompt, "1\n"}},
       // A short range far from zero is sieved, not counted by formula: busy
       // once the list holds its sieving primes, up to 31622803 (16813545
       // bytes), the first prime above the root of the upper bound.
       [](const ScopedTempDir& dir) { return list_check::list_size(dir) >= 16813545; }},
      {"count by formula of [3] over [1, 10^16]",
       {{main_menu(), "3\n"},
        {" \n " + kLowerPrompt, "1\n"},
        {" \n  " + kUpperPrompt, "10000000000000000\n"},
        {kRangeDisplayPrompt, "1\n"}},
       // The list first grows to the first prime above 10^8 and is saved;
       // then the library counts for some seconds in a child process.
       [](const ScopedTempDir& dir) { return dir.read("NN1.txt") == "5761456 100000007"; }},
  };
}

// Starts `c` on a terminal with a fresh list; returns what the terminal
// showed up to the computation, once the computation is well under way.
std::string start(live::Run& run, const ScopedTempDir& dir, const Case& c) {
  std::string shown;
  for (const Step& step : c.steps) {
    shown += step.shown;
    if (!run.wait_for_out(shown, kPatience)) return "(never shown) " + shown;
    run.type(step.typed);
  }
  if (!run.wait_until([&] { return c.busy(dir); }, kPatience)) return "(never busy)";
  return shown + c.announced;
}

// The line that tells how far the list got, as its header "count last" has it.
std::string cancelled_line(const ScopedTempDir& dir) {
  const std::string header = dir.read("NN1.txt").value_or(" ");
  const size_t blank = header.find(' ');
  return "\n  Calcul interrompu : la liste compte " + header.substr(0, blank) +
         " nombres premiers, le dernier est " + header.substr(blank + 1) + ".\n";
}

TEST(Cancel, CtrlCStopsTheComputationAndTheMenuComesBack) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    live::Run run({.directory = dir.path(), .all_on_terminal = true});
    const std::string asked = start(run, dir, c);
    run.send(SIGINT);
    ASSERT_TRUE(run.wait_until([&] { return without_progress(run.out()).ends_with(main_menu()); },
                               kPatience))
        << run.out();
    // Saved and counted before the menu came back.
    int64_t count = 0;
    ASSERT_TRUE(list_check::consistent(dir, &count));
    EXPECT_GT(count, 1000);
    const std::string liste = *dir.read("liste1.txt"), header = *dir.read("NN1.txt");
    EXPECT_EQ(without_progress(run.out()), asked + cancelled_line(dir) + main_menu());
    // The program goes on as usual: [0] ends it.
    const std::string before_quit = run.out();
    run.type("0\n");
    live::Ending ending = run.finish(kPatience);
    EXPECT_TRUE(
        dialogue::matches(dialogue::outcome_of(run, ending, dir), {before_quit, liste, header}));
  }
}

TEST(Cancel, OtherSignalsStillEndTheProgram) {
  const Case growth = cases()[0];
  for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal_number);
    ScopedTempDir dir;
    live::Run run({.directory = dir.path(), .all_on_terminal = true});
    const std::string asked = start(run, dir, growth);
    run.send(signal_number);
    live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(ending.status, 128 + signal_number);
    EXPECT_EQ(without_progress(run.out()), asked);
    int64_t count = 0;
    EXPECT_TRUE(list_check::consistent(dir, &count));
    EXPECT_LT(count, 30000000);
  }
}

}  // namespace
