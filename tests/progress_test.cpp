// The progress line of a long computation: on standard error, only when it is
// a terminal, once the computation has gone about a second without writing to
// standard output; erased before the next output, and never a byte of it on
// standard output. A computation is made long on any machine by stopping the
// program (SIGSTOP) in the middle of it for longer than that second: the
// progress clock runs on real time.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "dialogue.h"
#include "list_check.h"
#include "listing_texts.h"
#include "live_run.h"
#include "temp_dir.h"

namespace {

using dialogue::main_menu;
using live::milliseconds;
using namespace listing;

constexpr milliseconds kPatience{60000};
// More than the quiet second after which the line is drawn.
constexpr milliseconds kStopped{1300};

const std::string kLineStart = "\r  Calcul en cours : ";
const std::string kErase = "\r\033[K";

// Checks the progress lines drawn on the terminal: each one tells the size of
// the list and its last prime as they were (`primes` is the list afterwards),
// and the last one is erased. The text is "\r  Calcul en cours : N nombres
// premiers dans la liste, le dernier est P (R nouveaux par seconde)\033[K".
testing::AssertionResult progress_lines_tell_the_list(const std::string& terminal,
                                                      const std::vector<int64_t>& primes) {
  if (!terminal.starts_with(kLineStart) || !terminal.ends_with("\033[K" + kErase)) {
    return testing::AssertionFailure() << "not progress lines, then erased: " << terminal;
  }
  const std::string lines = terminal.substr(0, terminal.size() - kErase.size());
  int shown = 0;
  for (size_t at = 0; at < lines.size(); ++shown) {
    size_t end = lines.find("\033[K", at);
    std::string line = lines.substr(at, end - at);
    long long count = 0, last = 0, rate = 0;
    int used = 0;
    if (std::sscanf(line.c_str(),
                    "\r  Calcul en cours : %lld nombres premiers dans la liste, le dernier est "
                    "%lld (%lld nouveaux par seconde)%n",
                    &count, &last, &rate, &used) != 3 ||
        used != static_cast<int>(line.size())) {
      return testing::AssertionFailure() << "not a progress line: " << line;
    }
    if (count < 1 || count > static_cast<long long>(primes.size()) || primes[count - 1] != last) {
      return testing::AssertionFailure() << "the line tells " << count << " primes up to " << last;
    }
    at = end + 3;
  }
  return testing::AssertionSuccess() << shown << " lines";
}

TEST(ProgressLine, OnATerminalOnlyAndNeverOnStandardOutput) {
  for (bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "standard error on a terminal" : "standard error a pipe");
    ScopedTempDir dir;
    live::Run run({.input = "2\n=3000000\n0\n0\n", .error_on_terminal = terminal});
    // The extension is under way once its first appends reach the file.
    ASSERT_TRUE(run.wait_until([] { return list_check::list_size() > 100000; }, kPatience));
    run.send(SIGSTOP);
    std::this_thread::sleep_for(kStopped);
    run.send(SIGCONT);
    live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(ending.status, 1);
    int64_t count = 0;
    ASSERT_TRUE(list_check::consistent(read_file("liste1.txt"), read_file("NN1.txt"), &count));
    ASSERT_EQ(count, 3000000);
    const std::vector<int64_t> primes = *list_check::numbers_of(*read_file("liste1.txt"));
    // The answer of [=3000000], then [0].
    EXPECT_EQ(run.out(), main_menu() + banner(2, 3) + fresh_prompt() + " \n \n \t 3000000 eme " +
                             "nombre premier : " + "   [ 3000000 : " + num(primes.back()) + " ] " +
                             ask(3000000, primes.back()) + listing_header() + main_menu());
    if (terminal) {
      EXPECT_TRUE(progress_lines_tell_the_list(run.err(), primes));
    } else {
      EXPECT_EQ(run.err(), "");
    }
  }
}

// The quiet second is counted from the moment the command is read, not from
// the prompt: a user who takes a while to type a short command must not see a
// progress line flash on the screen.
TEST(ProgressLine, RegressionTimeSpentAtThePromptCountedAsComputing) {
  ScopedTempDir dir;
  live::Run run({.input = "2\n", .input_stays_open = true, .error_on_terminal = true});
  ASSERT_TRUE(run.wait_for_out(main_menu() + banner(2, 3) + fresh_prompt(), kPatience));
  ASSERT_TRUE(run.wait_until([&] { return run.asleep(); }, kPatience));
  // The prompt waits longer than the quiet second, then a command of a few
  // milliseconds arrives.
  run.send(SIGSTOP);
  std::this_thread::sleep_for(kStopped);
  run.type("=1000\n0\n0\n");
  run.send(SIGCONT);
  live::Ending ending = run.finish(kPatience);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(run.err(), "");
  EXPECT_EQ(read_file("NN1.txt"), "1000 " + num(nth_prime(1000)));
}

}  // namespace
