// Signals on the real binary: SIGINT, SIGTERM, SIGHUP (the terminal closed),
// SIGQUIT and SIGUSR1, and a standard output whose reader went away (SIGPIPE).
// During a computation the program stops at its next safe point with every
// prime appended so far in the file and counted by the header, so that the
// next start has nothing to repair; while it waits (a prompt, another
// program's lock) it ends at once with the files as they are. Either way the
// status is 128 + the signal. Loops whose length depends on the input stop
// as promptly as the others.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "list_check.h"
#include "live_run.h"
#include "primes_reference.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;
using namespace texts;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1};

// Long enough for a program that ignored the signal to be caught still
// running, short next to a computation that would run to its end.
constexpr milliseconds kPromptly{5000};

// The listing entries of ranks `first` to `last`, with the break before every
// rank 100m + 1.
std::string entries_of(const std::vector<int64_t>& primes, int64_t first, int64_t last) {
  std::string text;
  for (int64_t rank = first; rank <= last; ++rank) {
    if ((rank - 1) % 100 == 0) text += kHundredBreak;
    text += "   [ " + num(rank) + " : " + num(primes[rank - 1]) + " ] ";
  }
  return text;
}

// The rank of the last entry "   [ rank : prime ] " at the end of `out`.
int64_t last_rank_shown(const std::string& out) {
  size_t open = out.rfind("[ ");
  if (open == std::string::npos || !out.ends_with(" ] ")) return -1;
  return std::stoll(out.substr(open + 2));
}

// The program ends within kPromptly, with status 128 + the signal, having
// written `err` on standard error.
testing::AssertionResult stopped_by(live::Run& run, int signal_number,
                                    const std::string& err = "") {
  live::Ending ending = run.finish(kPromptly);
  if (ending.timed_out) return testing::AssertionFailure() << "it went on after the signal";
  if (ending.status != 128 + signal_number) {
    return testing::AssertionFailure()
           << "status " << ending.status << ", signal " << ending.signal;
  }
  if (run.err() != err) return testing::AssertionFailure() << "standard error: " << run.err();
  return testing::AssertionSuccess();
}

class Interruption : public testing::Test {
 protected:
  // The list files of the directory the runs share.
  void seed(const std::string& liste, const std::string& header) {
    dir_.write("liste1.txt", liste);
    dir_.write("NN1.txt", header);
  }
  std::optional<std::string> liste() const { return dir_.read("liste1.txt"); }
  std::optional<std::string> header() const { return dir_.read("NN1.txt"); }
  live::Options in_dir(live::Options options) const {
    options.directory = dir_.path();
    return options;
  }

  ScopedTempDir dir_;
};

// --- During a computation ----------------------------------------------------

TEST_F(Interruption, ExtensionOfAFreshListStopsWithItsPrimesCounted) {
  // [=K] prints nothing while it extends: its stdout is thrown away.
  for (int signal_number : kSignals) {
    SCOPED_TRACE(signal_number);
    std::filesystem::remove(dir_.file("liste1.txt"));
    std::filesystem::remove(dir_.file("NN1.txt"));
    live::Run run(in_dir({.input = "2\n=30000000\n0\n0\n", .output_discarded = true}));
    // Several buffers of appends have reached the file: the extension runs.
    ASSERT_TRUE(run.wait_until([&] { return list_check::list_size(dir_) > 300000; }, kPatience));
    run.send(signal_number);
    ASSERT_TRUE(stopped_by(run, signal_number));
    int64_t count = 0;
    EXPECT_TRUE(list_check::consistent(dir_, &count));
    EXPECT_LT(count, 30000000);  // stopped on the way, not at the end
    EXPECT_TRUE(list_check::quiet_restart(dir_));
  }
}

TEST_F(Interruption, ListingStopsWithEveryPrimeShownCounted) {
  // The listing writes to a pipe; a seeded list shows that the header is
  // counted from where the command started.
  const std::vector<int64_t> primes = reference_primes<int64_t>(20000000);
  for (int signal_number : kSignals) {
    SCOPED_TRACE(signal_number);
    seed(list_check::list_text(primes, 1000), "1000 " + num(primes[999]));
    live::Run run(in_dir({.input = "2\n1000000000\n0\n0\n"}));
    ASSERT_TRUE(run.wait_until([&] { return run.out().size() > 1000000; }, kPatience));
    run.send(signal_number);
    ASSERT_TRUE(stopped_by(run, signal_number));
    int64_t count = 0;
    ASSERT_TRUE(list_check::consistent(dir_, &count));
    // The output stops after a whole entry, and every prime shown is counted.
    int64_t shown = last_rank_shown(run.out());
    ASSERT_GT(shown, 1000);
    EXPECT_LE(shown, count);
    ASSERT_LT(count, static_cast<int64_t>(primes.size()));
    EXPECT_EQ(run.out(), main_menu() + banner(1000, primes[999]) + ask(1000, primes[999]) +
                             listing_header() + entries_of(primes, 1001, shown));
    EXPECT_TRUE(list_check::quiet_restart(dir_));
  }
}

// A count between two bounds far from zero, too short for the count by
// formula to pay, sieves window after window with the primes that are
// already listed: it appends nothing, yet it is a computation of seconds that
// must stop as soon as it is interrupted.
TEST_F(Interruption, RegressionCountingBetweenBoundsIgnoredTheSignal) {
  const std::vector<int64_t> primes = reference_primes<int64_t>(10100000);
  const std::string liste = list_check::list_text(primes, primes.size());
  const std::string header = num(primes.size()) + " " + num(primes.back());
  const std::string asked = main_menu() + range_questions();
  for (int signal_number : kSignals) {
    SCOPED_TRACE(signal_number);
    seed(liste, header);
    live::Run run(in_dir({.input = "3\n100000000000000\n100001000000000\n1\n0\n0\n"}));
    ASSERT_TRUE(run.wait_for_out(asked, kPatience));
    // Into the count: it streams its sieving primes from the list, window
    // after window, so it has read more than the whole list (start-up reads
    // only the list's end).
    ASSERT_TRUE(run.wait_until(
        [&] { return run.bytes_read() > static_cast<int64_t>(liste.size()); }, kPatience));
    run.send(signal_number);
    ASSERT_TRUE(stopped_by(run, signal_number));
    EXPECT_EQ(run.out(), asked);
    EXPECT_EQ(dir_.read("liste1.txt"), liste);
    EXPECT_EQ(dir_.read("NN1.txt"), header);
  }
}

// `premiers | head`: once head has ended, the next write to standard output
// fails, and the program ends as SIGPIPE would end it, its list counted.
TEST_F(Interruption, ListingIntoAPipeThatClosesStopsWithItsPrimesCounted) {
  const std::vector<int64_t> primes = reference_primes<int64_t>(20000000);
  seed(list_check::list_text(primes, 1000), "1000 " + num(primes[999]));
  live::Run run(in_dir({.input = "2\n1000000000\n0\n0\n"}));
  ASSERT_TRUE(run.wait_until([&] { return run.out().size() > 1000000; }, kPatience));
  run.close_output();
  ASSERT_TRUE(stopped_by(run, SIGPIPE));
  int64_t count = 0;
  ASSERT_TRUE(list_check::consistent(dir_, &count));
  EXPECT_GE(count, last_rank_shown(run.out()));
  EXPECT_LT(count, static_cast<int64_t>(primes.size()));
  EXPECT_TRUE(list_check::quiet_restart(dir_));
}

// Work whose length grows with the input: the division of a huge power by
// the same prime again and again, the countless splits of a number whose
// digits pair up into primes in two ways each ("23" is 2 and 3, or 23), and
// the decimal text of a bound of a million digits written back by a search
// of [4] (seconds of conversion, once deaf to signals).
TEST_F(Interruption, RegressionLoopsOverTheInputIgnoredTheSignal) {
  struct Case {
    const char* what;
    std::string input;
    // True once the program is in the long work.
    std::function<bool(const live::Run&)> busy;
  };
  const std::string huge = "1\n1" + std::string(600000, '0') + "\n";
  // 514,400,346 splits; every piece of more than 12 digits has a factor
  // below 10^6, so the pieces are tested quickly and the splits take long.
  std::string pairs;
  for (int i = 0; i < 25; ++i) pairs += "23";
  const Case cases[] = {
      {"factorising 10^600000", huge + "0\n0\n",
       [&](const live::Run& run) { return run.bytes_read() >= static_cast<int64_t>(huge.size()); }},
      {"splits of 2323...23", "4\n1\n" + pairs + "\n0\n0\n0\n",
       [](const live::Run& run) { return run.out().size() > 1000000; }},
      // Once it has asked how to show the search of [4], it has read its
      // bound and only writes it back as text from then on.
      {"writing a bound of 1,500,000 digits", "4\n2\n1\n" + std::string(1500000, '9') + "\n0\n",
       [](const live::Run& run) { return run.out().ends_with(kConcatDisplayPrompt); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seed(kInitialList, kInitialHeader);
    live::Run run(in_dir({.input = c.input}));
    ASSERT_TRUE(run.wait_until([&] { return c.busy(run); }, kPatience));
    run.send(SIGINT);
    ASSERT_TRUE(stopped_by(run, SIGINT));
    EXPECT_TRUE(list_check::consistent(dir_));
  }
}

// A number of millions of digits takes seconds to convert once read: the
// conversion stops as soon as the signal comes.
TEST_F(Interruption, RegressionReadingAHugeNumberIgnoredTheSignal) {
  seed(kInitialList, kInitialHeader);
  live::Run run(in_dir({.input = "1\n", .input_stays_open = true}));
  ASSERT_TRUE(run.wait_for_out(main_menu() + kDecompTitle + kNumberPrompt, kPatience));
  // At the prompt the program has read all it will read before the number.
  const int64_t before = run.bytes_read();
  const std::string number = "1" + std::string(4000000, '3') + "\n";
  run.type(number);
  ASSERT_TRUE(run.wait_until(
      [&] { return run.bytes_read() >= before + static_cast<int64_t>(number.size()); }, kPatience));
  run.send(SIGINT);
  ASSERT_TRUE(stopped_by(run, SIGINT));
  EXPECT_EQ(liste(), kInitialList);
  EXPECT_EQ(header(), kInitialHeader);
}

// A start-up repair reads gigabytes when a power cut left them as zeros (a
// sparse file here, which takes no room on the disk): a signal stops it on
// the way, both files as they were.
TEST_F(Interruption, RegressionTheRepairsPassIgnoredTheSignal) {
  seed("2 3 5 7 ", "4 7");
  constexpr off_t kSize = off_t(4) << 30;
  ASSERT_EQ(::truncate(dir_.file("liste1.txt").c_str(), kSize), 0);
  live::Run run(in_dir({.input = "0\n"}));
  ASSERT_TRUE(run.wait_until([&] { return run.bytes_read() > (off_t(200) << 20); }, kPatience));
  run.send(SIGTERM);
  ASSERT_TRUE(stopped_by(run, SIGTERM));
  struct stat info;
  ASSERT_EQ(::stat(dir_.file("liste1.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_size, kSize);
  EXPECT_EQ(header(), "4 7");
}

// --- While the program waits -------------------------------------------------

TEST_F(Interruption, AtAPromptTheProgramEndsAtOnce) {
  struct Case {
    const char* what;
    std::string input;    // typed; the input stays open after it
    std::string shown;    // the program then waits after writing this
    int64_t count_after;  // primes listed in both files meanwhile
  };
  const Case cases[] = {
      {"main menu", "", main_menu(), 2},
      {"premier, after a listing", "2\n5\n",
       main_menu() + banner(2, 3) + fresh_prompt() + fresh_listing_header() + entries(3, 7) +
           ask(7, 17),
       7},
  };
  for (const Case& c : cases) {
    for (int signal_number : kSignals) {
      SCOPED_TRACE(std::string(c.what) + ", signal " + num(signal_number));
      seed(kInitialList, kInitialHeader);
      live::Run run(in_dir({.input = c.input, .input_stays_open = true}));
      ASSERT_TRUE(run.wait_for_out(c.shown, kPatience));
      run.send(signal_number);
      ASSERT_TRUE(stopped_by(run, signal_number));
      EXPECT_EQ(run.out(), c.shown);
      EXPECT_EQ(liste(), list_text_up_to(nth_prime(c.count_after)));
      EXPECT_EQ(header(), num(c.count_after) + " " + num(nth_prime(c.count_after)));
    }
  }
}

TEST_F(Interruption, WaitingForAnotherProgramsLockTheProgramEndsAtOnce) {
  for (int signal_number : kSignals) {
    SCOPED_TRACE(signal_number);
    seed(kInitialList, kInitialHeader);
    // The test plays the other program: it holds the lock throughout.
    int held = ::open(dir_.file("liste1.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    live::Run run(in_dir({.input = "2\n5\n", .input_stays_open = true}));
    ASSERT_TRUE(run.wait_until([&] { return run.err() == kLockWaitLine; }, kPatience));
    run.send(signal_number);
    EXPECT_TRUE(stopped_by(run, signal_number, kLockWaitLine));
    ::close(held);
    EXPECT_EQ(run.out(), main_menu() + banner(2, 3) + fresh_prompt());
    EXPECT_EQ(liste(), kInitialList);
    EXPECT_EQ(header(), kInitialHeader);
  }
}

}  // namespace
