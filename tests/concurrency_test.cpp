// Several programs in one directory: each command extends the list under an
// exclusive lock against the header as it stands once the lock is taken, so
// the list ends up holding each prime once, in order, with a header that
// agrees; a program that has to wait says so once on standard error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "list_check.h"
#include "live_run.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;
using namespace texts;

// Ticks of the progress clock (four a second) that a program waiting for the
// lock sits through, short of the quiet second after which a progress line
// would be drawn.
constexpr int64_t kSeveralTicks = 2;

// The listing entries "   [ rank : prime ] " of a premier dialogue, leaving
// out the "[ count : last ] ." of its banner and of its prompts.
std::vector<std::pair<int64_t, int64_t>> entries_in(const std::string& out) {
  std::vector<std::pair<int64_t, int64_t>> entries;
  for (size_t at = out.find("[ "); at != std::string::npos; at = out.find("[ ", at + 1)) {
    size_t colon = out.find(" : ", at);
    size_t close = out.find(" ] ", at);
    if (colon == std::string::npos || close == std::string::npos || colon > close) continue;
    if (out.compare(close, 4, " ] .") == 0) continue;
    entries.emplace_back(std::strtoll(out.c_str() + at + 2, nullptr, 10),
                         std::strtoll(out.c_str() + colon + 3, nullptr, 10));
  }
  return entries;
}

// Whether `err` is nothing but whole copies of the wait line.
bool only_wait_lines(const std::string& err) {
  for (size_t at = 0; at < err.size(); at += kLockWaitLine.size()) {
    if (err.compare(at, kLockWaitLine.size(), kLockWaitLine) != 0) return false;
  }
  return true;
}

class Concurrency : public testing::Test {
 protected:
  void seed(const std::string& liste, const std::string& header) {
    dir_.write("liste1.txt", liste);
    dir_.write("NN1.txt", header);
  }
  live::Options in_dir(live::Options options) const {
    options.directory = dir_.path();
    return options;
  }
  // Opens liste1.txt as another program would, to hold its lock.
  int open_list() const {
    return ::open(dir_.file("liste1.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  }

  ScopedTempDir dir_;
};

TEST_F(Concurrency, TwoProgramsExtendingTogetherListEachPrimeOnce) {
  constexpr int kRounds = 3;
  constexpr int kCommands = 10;  // per program and round
  constexpr int64_t kPerCommand = 20000;
  constexpr int64_t kSeeded = 100;
  std::string input = "2\n";
  for (int i = 0; i < kCommands; ++i) input += num(kPerCommand) + "\n";
  input += "0\n0\n";
  seed(list_text_up_to(nth_prime(kSeeded)), num(kSeeded) + " " + num(nth_prime(kSeeded)));

  std::vector<std::pair<int64_t, int64_t>> shown;
  size_t waits = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    live::Run first(in_dir({.input = input}));
    live::Run second(in_dir({.input = input}));
    live::pump(
        {&first, &second}, [] { return false; }, kPatience);
    for (live::Run* run : {&first, &second}) {
      live::Ending ending = run->finish(kPatience);
      EXPECT_EQ(ending.status, 1);
      EXPECT_TRUE(only_wait_lines(run->err())) << run->err();
      waits += run->err().size() / kLockWaitLine.size();
      for (auto entry : entries_in(run->out())) shown.push_back(entry);
    }
  }
  // The programs did run at the same time: one of them had to wait.
  EXPECT_GT(waits, 0u);
  int64_t count = 0;
  ASSERT_TRUE(list_check::consistent(dir_, &count));
  EXPECT_EQ(count, kSeeded + 2 * kRounds * kCommands * kPerCommand);
  // Every rank past the seeded list was listed once, by one program or the
  // other, with its own prime (the list is checked above).
  const std::vector<int64_t> primes = *list_check::numbers_of(*dir_.read("liste1.txt"));
  std::vector<int> times_shown(static_cast<size_t>(count) + 1);
  int64_t wrong = 0;
  for (auto [rank, prime] : shown) {
    if (rank <= kSeeded || rank > count || primes[rank - 1] != prime) {
      ++wrong;
    } else {
      ++times_shown[rank];
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(std::count(times_shown.begin() + kSeeded + 1, times_shown.end(), 1), count - kSeeded);
}

TEST_F(Concurrency, TheProgramThatWaitsSaysSoOnceThenGoesOnFromTheOthersPrimes) {
  // With standard error on a terminal the progress clock ticks during the
  // wait as well: neither the ticks nor anything else may repeat the line.
  for (bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "standard error on a terminal" : "standard error a pipe");
    seed(list_text_up_to(17), "7 17");
    // The test plays the other program: it holds the lock while it lists
    // five more primes, as a command of that program would.
    int other = open_list();
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    live::Run run(in_dir({.input = "2\n5\n0\n0\n", .error_on_terminal = terminal}));
    ASSERT_TRUE(run.wait_until([&] { return run.err() == kLockWaitLine && run.blocked_on_lock(); },
                               kPatience));
    const std::string more = "19 23 29 31 37 ";
    ASSERT_EQ(::write(other, more.data(), more.size()), static_cast<ssize_t>(more.size()));
    dir_.write("NN1.txt", "12 37");
    // On a terminal, the program sits through several ticks of its clock
    // while it waits (with a pipe no clock runs).
    if (terminal) {
      const int64_t woken = run.times_woken();
      ASSERT_TRUE(run.wait_until(
          [&] { return run.blocked_on_lock() && run.times_woken() >= woken + kSeveralTicks; },
          kPatience));
    }
    EXPECT_EQ(run.out(), main_menu() + banner(7, 17) + ask(7, 17));
    ::close(other);  // releases the lock
    live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(run.err(), kLockWaitLine);
    EXPECT_EQ(run.out(), main_menu() + banner(7, 17) + ask(7, 17) + listing_header() +
                             entries(13, 17) + ask(17, 59) + listing_header() + main_menu());
    EXPECT_EQ(dir_.read("liste1.txt"), list_text_up_to(59));
    EXPECT_EQ(dir_.read("NN1.txt"), "17 59");
  }
}

// A question that the counted primes answer reads them without the lock:
// the browse, a range of [3], a factorisation and the splits of [4] answer
// while another program holds the lock and has appended primes that it has
// not counted yet, and nobody says that they wait.
TEST_F(Concurrency, ReadersAnswerWhileAnotherProgramGrowsTheList) {
  std::vector<int64_t> primes_101_to_199;
  for (int64_t rank = 26; rank <= 46; ++rank) primes_101_to_199.push_back(nth_prime(rank));
  struct Case {
    const char* what;
    std::string input;
    std::string answer;  // what follows the main menu
  };
  const Case cases[] = {
      {"the browse, [1] rank 500", "2\n*\n1\n500\n",
       banner(1000, 7919) + ask(1000, 7919) + browse_menu(1000, 7919) + kRankPrompt + single(500) +
           browse_menu(1000, 7919)},
      {"[3] from 100 to 200", "3\n100\n200\n0\n",
       range_questions() + kRangeHeading + range_items(primes_101_to_199) + range_count_line("21") +
           main_menu()},
      {"[1] 360", "1\n360\n",
       kDecompTitle + kNumberPrompt + " \n \n \t 360 =  (2)^3 X (3)^2 X (5)" + kAgainPrompt},
      {"[4] [1] 29", "4\n1\n29\n", concat_menu() + kNumberPrompt + splits_text("29", {"29"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seed(list_text_up_to(7919), "1000 7919");
    live::Run run(in_dir({.input_stays_open = true}));
    ASSERT_TRUE(run.wait_for_out(main_menu(), kPatience)) << run.err();
    // The other program takes the lock and grows the list past its header.
    const int other = open_list();
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    const std::string more = "7927 7933 ";
    ASSERT_EQ(::write(other, more.data(), more.size()), static_cast<ssize_t>(more.size()));
    run.type(c.input);
    EXPECT_TRUE(run.wait_for_out(main_menu() + c.answer, kPatience))
        << "blocked on the lock: " << run.blocked_on_lock() << "\n"
        << run.out();
    EXPECT_EQ(run.err(), "");
    // The other program counts its primes and lets the lock go.
    dir_.write("NN1.txt", "1002 7933");
    ::close(other);
    // The end of the input ends the reader, which wrote nothing.
    EXPECT_EQ(run.finish(kPatience).status, 1);
    EXPECT_EQ(dir_.read("liste1.txt"), list_text_up_to(7933));
    EXPECT_EQ(dir_.read("NN1.txt"), "1002 7933");
  }
}

// A program killed outright (SIGKILL, a power cut) leaves primes in the list
// that its header does not count. Another program, already running, must not
// append the same primes again after them when it next takes the lock.
TEST_F(Concurrency, RegressionPrimesLeftUncountedByAKilledProgramWereListedTwice) {
  seed(list_text_up_to(17), "7 17");
  live::Run waiting(in_dir({.input = "2\n", .input_stays_open = true}));
  ASSERT_TRUE(waiting.wait_for_out(main_menu() + banner(7, 17) + ask(7, 17), kPatience));
  {
    live::Run killed(in_dir({.input = "2\n=30000000\n0\n0\n", .output_discarded = true}));
    ASSERT_TRUE(killed.wait_until([&] { return list_check::list_size(dir_) > 300000; }, kPatience));
    killed.send(SIGKILL);
    ASSERT_EQ(killed.finish(kPatience).signal, SIGKILL);
  }
  // Its header counted its appends every 10 ms, so how many it left
  // uncounted depends on the moment of the kill (on a loaded machine, none
  // at all): the header is put back to where its unit of work began, as a
  // kill within its first 10 ms leaves it, so that all of them are.
  dir_.write("NN1.txt", "7 17");
  waiting.type("5\n0\n0\n");
  live::Ending ending = waiting.finish(kPatience);
  EXPECT_EQ(ending.status, 1);
  int64_t count = 0;
  ASSERT_TRUE(list_check::consistent(dir_, &count));
  // The five primes listed are the five after the killed program's, which
  // were counted first, and the user was told.
  std::vector<std::pair<int64_t, int64_t>> shown = entries_in(waiting.out());
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown.front().first, count - 4);
  EXPECT_EQ(shown.back().first, count);
  const std::vector<int64_t> primes = *list_check::numbers_of(*dir_.read("liste1.txt"));
  const std::string kept = num(count - 5) + " " + num(primes[count - 6]);
  EXPECT_TRUE(waiting.err().starts_with(kRepairStart + " : liste1.txt garde " + num(count - 5) +
                                        " nombres premiers, jusqu'a " + num(primes[count - 6])))
      << waiting.err();
  EXPECT_TRUE(waiting.err().ends_with(", et NN1.txt a ete reecrit (" + kept + ").\n"))
      << waiting.err();
}

}  // namespace

// A program that found the header missing at its start creates both files
// anew; when another program created them and began its list in the meantime
// (it holds the lock while it extends), that list must not be wiped.
TEST_F(Concurrency, RegressionCreationWipedTheListOfAProgramStartedAtTheSameMoment) {
  dir_.write("liste1.txt", list_text_up_to(17));
  // The test plays the first program, caught between creating liste1.txt
  // and writing NN1.txt, with the lock held.
  int other = open_list();
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  live::Run run(in_dir({.input = "0\n"}));
  ASSERT_TRUE(run.wait_until([&] { return run.err() == kLockWaitLine; }, kPatience));
  dir_.write("NN1.txt", "7 17");
  ::close(other);  // releases the lock
  live::Ending ending = run.finish(kPatience);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(run.out(), main_menu());
  EXPECT_EQ(dir_.read("liste1.txt"), list_text_up_to(17));
  EXPECT_EQ(dir_.read("NN1.txt"), "7 17");
}
