// The progress line of a long computation: on standard error, only when it is
// a terminal, once the computation has gone about a second without writing to
// standard output; erased before the next output, and never a byte of it on
// standard output. A command is made long on any machine by holding up its
// start on the list's lock until the program's own clock, whose ticks wake it
// while it waits, has ticked past that second.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "expected_texts.h"
#include "list_check.h"
#include "live_run.h"
#include "primesieve_command.h"
#include "temp_dir.h"
#include "test_kit.h"
#include "ui/progress.h"

namespace {

using live::milliseconds;
using namespace texts;

// Four ticks a second: five are more than the quiet second after which the
// line is drawn.
constexpr int64_t kTicksPastTheQuietSecond = 5;

const std::string kLineStart = "\r  Calcul en cours : ";
const std::string kErase = "\r\033[K";

// The bytes of the first `count` primes in the list.
int64_t bytes_of(const std::vector<int64_t>& primes, int64_t count) {
  int64_t bytes = 0;
  for (int64_t i = 0; i < count; ++i) bytes += static_cast<int64_t>(num(primes[i]).size()) + 1;
  return bytes;
}

// Whether "`size` `unit`" (as "850 Ko" or "12.3 Mo", rounded) can be the size
// on disk of a list that counts `bytes` with up to 64 KiB of them still
// buffered.
bool size_fits(double size, const std::string& unit, int64_t bytes) {
  const double shown = size * (unit == "Ko" ? 1024 : 1 << 20);
  const double rounding = unit == "Ko" ? 1024 : 0.05 * (1 << 20);
  return (unit == "Ko" || unit == "Mo") && shown <= static_cast<double>(bytes) + rounding &&
         shown >= static_cast<double>(bytes - 65536) - rounding;
}

// An estimate of the time left, as the line may add it after a percentage.
const std::string kTimeLeft = R"((, reste environ (\d+ s|\d+ min|\d+ h \d\d min))?)";

// Checks the progress lines drawn on the terminal: each one tells the size of
// the list in primes and on disk and its last prime as they were (`primes` is
// the list afterwards), and the last one is erased. While the program waits
// for the lock the text is "\r  Calcul en cours : N nombres premiers dans la
// liste (S Mo sur le disque), le dernier est P (R nouveaux par seconde)\033[K";
// once the growth to rank `rank` runs, "\r  Calcul en cours : extension de la
// liste au rang K : X %[, reste environ T] (N nombres premiers, S Mo)\033[K",
// the percentage never going back.
testing::AssertionResult progress_lines_tell_the_list(const std::string& terminal,
                                                      const std::vector<int64_t>& primes,
                                                      int64_t rank) {
  if (!terminal.starts_with(kLineStart) || !terminal.ends_with("\033[K" + kErase)) {
    return testing::AssertionFailure() << "not progress lines, then erased: " << terminal;
  }
  const std::regex waiting(
      R"(\r  Calcul en cours : (\d+) nombres premiers dans la liste \(([\d.]+) (Ko|Mo) sur le )"
      R"(disque\), le dernier est (\d+) \(\d+ nouveaux par seconde\))");
  const std::regex growing(
      R"(\r  Calcul en cours : extension de la liste au rang (\d+) : (\d+) %)" + kTimeLeft +
      R"( \((\d+) nombres premiers, ([\d.]+) (Ko|Mo)\))");
  const std::string lines = terminal.substr(0, terminal.size() - kErase.size());
  int shown = 0;
  int percent_before = 0;
  for (size_t at = 0; at < lines.size(); ++shown) {
    size_t end = lines.find("\033[K", at);
    std::string line = lines.substr(at, end - at);
    std::smatch match;
    long long count = 0;
    double size = 0;
    std::string unit;
    if (std::regex_match(line, match, waiting)) {
      count = std::stoll(match[1]);
      size = std::stod(match[2]);
      unit = match[3];
      if (count < 1 || count > static_cast<long long>(primes.size()) ||
          primes[count - 1] != std::stoll(match[4])) {
        return testing::AssertionFailure()
               << "the line tells " << count << " primes up to " << match[4];
      }
    } else if (std::regex_match(line, match, growing)) {
      const int percent = std::stoi(match[2]);
      count = std::stoll(match[5]);
      size = std::stod(match[6]);
      unit = match[7];
      if (std::stoll(match[1]) != rank || percent < percent_before || percent > 100 || count < 1 ||
          count > static_cast<long long>(primes.size())) {
        return testing::AssertionFailure() << "a wrong goal or percentage: " << line;
      }
      percent_before = percent;
    } else {
      return testing::AssertionFailure() << "not a progress line: " << line;
    }
    if (!size_fits(size, unit, bytes_of(primes, count))) {
      return testing::AssertionFailure()
             << "the line tells " << count << " primes in " << size << " " << unit;
    }
    at = end + 3;
  }
  return testing::AssertionSuccess() << shown << " lines";
}

// A run of `input` (by default [=3000000]) on a fresh list of its own, its
// command held up by the list's lock, which the test holds as another program
// would.
struct HeldUpRun {
  explicit HeldUpRun(bool terminal, const std::string& input = "2\n=3000000\n0\n0\n",
                     int columns = 160) {
    dir.write("liste1.txt", kInitialList);
    dir.write("NN1.txt", kInitialHeader);
    lock = ::open(dir.file("liste1.txt").c_str(), O_RDONLY | O_CLOEXEC);
    held = lock >= 0 && ::flock(lock, LOCK_EX) == 0;
    run = std::make_unique<live::Run>(live::Options{.directory = dir.path(),
                                                    .input = input,
                                                    .error_on_terminal = terminal,
                                                    .terminal_columns = columns});
  }
  ~HeldUpRun() { release(); }
  void release() {
    if (lock >= 0) ::close(std::exchange(lock, -1));
  }

  ScopedTempDir dir;
  int lock = -1;
  bool held = false;
  std::unique_ptr<live::Run> run;
};

TEST(ProgressLine, OnATerminalOnlyAndNeverOnStandardOutput) {
  // Two programs wait side by side; the clock of the one whose standard
  // error is a terminal tells when both have waited past the quiet second
  // (the other has no clock).
  HeldUpRun terminal(true), pipe(false);
  ASSERT_TRUE(terminal.held && pipe.held);
  const std::vector<live::Run*> runs = {terminal.run.get(), pipe.run.get()};
  ASSERT_TRUE(live::pump(
      runs, [&] { return terminal.run->blocked_on_lock() && pipe.run->blocked_on_lock(); },
      kPatience));
  const int64_t woken = terminal.run->times_woken();
  ASSERT_TRUE(live::pump(
      runs, [&] { return terminal.run->times_woken() >= woken + kTicksPastTheQuietSecond; },
      kPatience));
  terminal.release();
  pipe.release();
  for (HeldUpRun* held : {&terminal, &pipe}) {
    SCOPED_TRACE(held == &terminal ? "standard error on a terminal" : "standard error a pipe");
    live::Run& run = *held->run;
    live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(ending.status, 1);
    int64_t count = 0;
    ASSERT_TRUE(list_check::consistent(held->dir, &count));
    ASSERT_EQ(count, 3000000);
    const std::vector<int64_t> primes = *list_check::numbers_of(*held->dir.read("liste1.txt"));
    // The answer of [=3000000], then [0].
    EXPECT_EQ(run.out(), main_menu() + banner(2, 3) + fresh_prompt() +
                             answer(3000000, primes.back()) + ask(3000000, primes.back()) +
                             listing_header() + main_menu());
    ASSERT_TRUE(run.err().starts_with(kLockWaitLine)) << run.err();
    const std::string after_wait = run.err().substr(kLockWaitLine.size());
    if (held == &terminal) {
      EXPECT_TRUE(progress_lines_tell_the_list(after_wait, primes, 3000000));
    } else {
      EXPECT_EQ(after_wait, "");
    }
  }
}

// Checks the lines drawn during a scan of a range: each one tells a
// percentage of the range, never going back, perhaps the time left, and the
// list's size in primes and on disk (`primes` is the list afterwards); the
// last one is erased. The text is "\r  Calcul en cours : X % de l'intervalle
// parcouru[, reste environ T] (liste : N nombres premiers, S Ko)\033[K".
testing::AssertionResult progress_lines_tell_the_scan(const std::string& terminal,
                                                      const std::vector<int64_t>& primes) {
  if (!terminal.starts_with(kLineStart) || !terminal.ends_with("\033[K" + kErase)) {
    return testing::AssertionFailure() << "not progress lines, then erased: " << terminal;
  }
  const std::regex scan(R"(\r  Calcul en cours : (\d+) % de l'intervalle parcouru)" + kTimeLeft +
                        R"( \(liste : (\d+) nombres premiers, ([\d.]+) (Ko|Mo)\))");
  const std::string lines = terminal.substr(0, terminal.size() - kErase.size());
  int percent_before = 0;
  for (size_t at = 0; at < lines.size();) {
    size_t end = lines.find("\033[K", at);
    std::string line = lines.substr(at, end - at);
    std::smatch match;
    if (!std::regex_match(line, match, scan)) {
      return testing::AssertionFailure() << "not a scan's progress line: " << line;
    }
    const int percent = std::stoi(match[1]);
    const long long count = std::stoll(match[4]);
    if (percent < percent_before || percent > 99) {
      return testing::AssertionFailure() << percent << " % after " << percent_before << " %";
    }
    if (count < 1 || count > static_cast<long long>(primes.size()) ||
        !size_fits(std::stod(match[5]), match[6], bytes_of(primes, count))) {
      return testing::AssertionFailure()
             << "the line tells " << count << " primes in " << match[5] << " " << match[6];
    }
    percent_before = percent;
    at = end + 3;
  }
  return testing::AssertionSuccess();
}

// A count between 1 and 10^8 on a fresh list: its walks grow the list up to
// the first prime above 10^4, and its windows sieve the rest.
TEST(ProgressLine, AScanTellsHowFarItHasGot) {
  // A short range far from zero: sieved, where a long one is counted by
  // formula without a scan.
  HeldUpRun held(true, "3\n1000000000000000\n1000000300000000\n1\n0\n");
  ASSERT_TRUE(held.held);
  live::Run& run = *held.run;
  ASSERT_TRUE(run.wait_until([&] { return run.blocked_on_lock(); }, kPatience));
  const int64_t woken = run.times_woken();
  ASSERT_TRUE(run.wait_until([&] { return run.times_woken() >= woken + kTicksPastTheQuietSecond; },
                             kPatience));
  held.release();
  live::Ending ending = run.finish(kPatience);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(run.out(), main_menu() + range_questions() + range_count_line("8683939") + main_menu());
  int64_t count = 0;
  ASSERT_TRUE(list_check::consistent(held.dir, &count));
  EXPECT_EQ(count, 1951960);
  ASSERT_TRUE(run.err().starts_with(kLockWaitLine)) << run.err();
  EXPECT_TRUE(progress_lines_tell_the_scan(run.err().substr(kLockWaitLine.size()),
                                           *list_check::numbers_of(*held.dir.read("liste1.txt"))));
}

// A line wider than the terminal would wrap, and every refresh would scroll
// the screen: on a narrow terminal each line is cut to its width, the last
// column left free.
TEST(ProgressLine, NeverWiderThanTheTerminal) {
  for (int columns : {80, 40}) {
    SCOPED_TRACE(std::to_string(columns) + " columns");
    HeldUpRun held(true, "2\n=3000000\n0\n0\n", columns);
    ASSERT_TRUE(held.held);
    live::Run& run = *held.run;
    ASSERT_TRUE(run.wait_until([&] { return run.blocked_on_lock(); }, kPatience));
    const int64_t woken = run.times_woken();
    ASSERT_TRUE(run.wait_until(
        [&] { return run.times_woken() >= woken + kTicksPastTheQuietSecond; }, kPatience));
    held.release();
    EXPECT_EQ(run.finish(kPatience).status, 1);
    ASSERT_TRUE(run.err().starts_with(kLockWaitLine)) << run.err();
    const std::string lines = run.err().substr(kLockWaitLine.size());
    int drawn = 0;
    for (size_t at = lines.find('\r'); at != std::string::npos; at = lines.find('\r', at + 1)) {
      const size_t end = lines.find("\033[K", at);
      ASSERT_NE(end, std::string::npos) << lines;
      if (end == at + 1) continue;  // the erasing sequence
      EXPECT_LT(end - at - 1, static_cast<size_t>(columns)) << lines.substr(at, end - at);
      ++drawn;
    }
    EXPECT_GT(drawn, 0) << "no progress line was drawn";
  }
}

// The quiet second is counted from the moment the command is read, not from
// the prompt: a user who takes a while to type a short command must not see a
// progress line flash on the screen.
TEST(ProgressLine, RegressionTimeSpentAtThePromptCountedAsComputing) {
  ScopedTempDir dir;
  live::Run run({.directory = dir.path(),
                 .input = "2\n",
                 .input_stays_open = true,
                 .error_on_terminal = true});
  ASSERT_TRUE(run.wait_for_out(main_menu() + banner(2, 3) + fresh_prompt(), kPatience));
  ASSERT_TRUE(run.wait_until([&] { return run.asleep(); }, kPatience));
  // The prompt waits past the quiet second, as the program's clock tells,
  // then a command of a few milliseconds arrives.
  const int64_t woken = run.times_woken();
  ASSERT_TRUE(run.wait_until([&] { return run.times_woken() >= woken + kTicksPastTheQuietSecond; },
                             kPatience));
  run.type("=1000\n0\n0\n");
  live::Ending ending = run.finish(kPatience);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(run.err(), "");
  EXPECT_EQ(dir.read("NN1.txt"), "1000 " + num(nth_prime(1000)));
}

// Stops the program for a second and a half once `busy` holds, then lets
// it go on: its clock has run meanwhile, so the next tick draws the line at
// once, with a time spent to tell the time left from.
bool paused_while(live::Run& run, const std::function<bool()>& busy) {
  if (!run.wait_until(busy, kPatience)) return false;
  run.send(SIGSTOP);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  run.send(SIGCONT);
  return true;
}

// The lines of `terminal` that match `pattern`.
int matching_lines(const std::string& terminal, const std::regex& pattern) {
  int found = 0;
  for (size_t at = 0; (at = terminal.find('\r', at)) != std::string::npos;) {
    const size_t end = terminal.find("\033[K", at);
    if (end == std::string::npos) break;
    found += std::regex_match(terminal.substr(at, end - at), pattern) ? 1 : 0;
    at = end;
  }
  return found;
}

// A growth to a rank or past a value tells its goal, the percentage done
// (of the ranks or of the values on the way) and the time left.
TEST(ProgressLine, AGrowthTellsItsGoalAndTheTimeLeft) {
  const int64_t rank_past_value = primesieve_command::count(1, 1200000000) + 1;
  const struct {
    std::vector<std::string> arguments;
    std::string goal;  // the line's words for it
    int64_t listed;    // the primes listed at the end
  } cases[] = {
      {{"--etendre", "premier", "60000000"}, "au rang 60000000", 60000000},
      {{"--etendre", "precedent", "1200000000"}, "jusqu'a 1200000001", rank_past_value},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.goal);
    ScopedTempDir dir;
    live::Run run({.directory = dir.path(),
                   .arguments = c.arguments,
                   .output_discarded = true,
                   .error_on_terminal = true});
    ASSERT_TRUE(paused_while(run, [&] { return list_check::list_size(dir) > 20000000; }));
    EXPECT_EQ(run.finish(kPatience).status, 0);
    const std::regex goal(R"(\r  Calcul en cours : extension de la liste )" + c.goal +
                          R"( : ([1-9]\d?) %, reste environ (\d+ s|\d+ min) \(\d+ nombres )"
                          R"(premiers, [\d.]+ Mo\))");
    EXPECT_GE(matching_lines(run.err(), goal), 1) << run.err();
    EXPECT_EQ(dir.read("NN1.txt"),
              num(c.listed) + " " + num(primesieve_command::nth_prime(c.listed)));
  }
}

// The time left is the time spent so far, scaled to what remains.
TEST(ProgressLine, TheTimeLeftFollowsThePaceSoFar) {
  const struct {
    double done;
    double elapsed;
    std::string left;
  } cases[] = {
      {0.25, 10, "reste environ 30 s"},
      {0.5, 40, "reste environ 40 s"},
      {0.1, 30, "reste environ 5 min"},  // 270 s
      {0.1, 3600, "reste environ 9 h 00 min"},
      {0.75, 1.5, "reste environ 1 s"},  // 0.5 s, rounded
      {0.005, 100, ""},                  // too little done to tell
      {0.5, 0.5, ""},                    // too early
      {1, 20, ""},                       // done
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.done) + " after " + std::to_string(c.elapsed) + " s");
    EXPECT_EQ(progress::time_left(c.done, c.elapsed), c.left);
  }
}

// A count by formula tells the time the cost rule expects, and can be
// stopped: it runs in a child process.
TEST(ProgressLine, ACountByFormulaTellsTheTimeExpected) {
  ScopedTempDir dir;
  live::Run run({.directory = dir.path(),
                 .arguments = {"--etendre", "compter", "1", "1e16"},
                 .output_discarded = true,
                 .error_on_terminal = true});
  ASSERT_TRUE(paused_while(run, [&] { return dir.read("NN1.txt") == "5761456 100000007"; }));
  const std::regex expected(
      R"(\r  Calcul en cours : comptage des nombres premiers par formule depuis \d+ s )"
      R"(\(prevu : environ (\d+ s|\d+ min)\))");
  ASSERT_TRUE(run.wait_until([&] { return matching_lines(run.err(), expected) >= 1; }, kPatience))
      << run.err();
  run.send(SIGTERM);
  EXPECT_EQ(run.finish(kPatience).status, 128 + SIGTERM);
  EXPECT_EQ(dir.read("NN1.txt"), "5761456 100000007");
}

}  // namespace
