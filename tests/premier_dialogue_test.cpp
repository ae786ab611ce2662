// premier (main-menu [2]) end to end on the real binary: the listing
// commands with their exact output, the silent re-asks, the list files
// afterwards, how [*] hands over to affiche and comes back, and a command
// typed after another program has extended the list.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "dialogue.h"
#include "listing_texts.h"
#include "temp_dir.h"

namespace {

using dialogue::main_menu;
using namespace listing;

// The two list files holding the first `count` primes.
std::string list_of(int64_t count) { return list_text_up_to(nth_prime(count)); }
std::string header_of(int64_t count) { return num(count) + " " + num(nth_prime(count)); }

struct CommandCase {
  const char* what;
  int64_t seeded;        // primes listed before the run
  const char* commands;  // typed at premier, the last one ending it
  std::string shown;     // what premier prints after its banner
  int64_t count_after;   // primes listed in both files afterwards
};

TEST(PremierDialogue, CommandsListShowAndGrowTheList) {
  const CommandCase cases[] = {
      {"fresh list, [5]: ranks 3 to 7", 2, "5\n0\n",
       fresh_prompt() + fresh_listing_header() + entries(3, 7) + ask(7, 17) + listing_header(),
       7},
      {"fresh list, [-20]: 23 computed and counted, not shown", 2, "-20\n0\n",
       fresh_prompt() + fresh_listing_header() + entries(3, 8) + ask(9, 23) + listing_header(),
       9},
      {"fresh list, [=-20]: the largest prime not above 20", 2, "=-20\n0\n",
       fresh_prompt() + answer(8) + ask(9, 23) + listing_header(), 9},
      {"[=-K] with K the last prime: one prime computed", 7, "=-17\n=0\n",
       ask(7, 17) + answer(7) + ask(8, 19), 8},
      {"[=K] with K the count: nothing computed", 7, "=7\n=0\n",
       ask(7, 17) + answer(7) + ask(7, 17), 7},
      {"[=K] beyond the list: computed silently", 7, "=10\n=0\n",
       ask(7, 17) + answer(10) + ask(10, 29), 10},
      {"[-K] with K prime: K shown, the next prime counted", 7, "-29\n0\n",
       ask(7, 17) + listing_header() + entries(8, 10) + ask(11, 31) + listing_header(), 11},
      {"[+K] is [K]", 7, "+1\n0\n",
       ask(7, 17) + listing_header() + entries(8, 8) + ask(8, 19) + listing_header(), 8},
      {"fresh list, [0]: the listing header of 2 and 3", 2, "0\n",
       fresh_prompt() + fresh_listing_header(), 2},
      {"[0]: the listing header alone", 7, "0\n", ask(7, 17) + listing_header(), 7},
      {"[=0] ends silently", 2, "=0\n", fresh_prompt(), 2},
      {"[*] is refused while the list holds only 2 and 3", 2, "*\n0\n",
       fresh_prompt() + fresh_prompt() + fresh_listing_header(), 2},
      // The "=" of a refused command must not stick to the next one: 2 lists
      // two primes instead of asking for rank 2.
      {"ranks and bounds below the list are asked for again", 7, "=6\n-16\n=-16\n2\n0\n",
       ask(7, 17) + ask(7, 17) + ask(7, 17) + ask(7, 17) + listing_header() + entries(8, 9) +
           ask(9, 23) + listing_header(),
       9},
      // 7 + (2^63 - 7) does not fit, nor does the bound 2^63 of -2^63.
      {"targets beyond 2^63 - 1 are asked for again", 7,
       "9223372036854775807\n9223372036854775801\n-9223372036854775808\n"
       "=-9223372036854775808\n0\n",
       ask(7, 17) + ask(7, 17) + ask(7, 17) + ask(7, 17) + ask(7, 17) + listing_header(), 7},
      {"a listing crossing rank 101 breaks before it", 95, "10\n0\n",
       ask(95, 499) + listing_header() + entries(96, 100) + kHundredBreak + entries(101, 105) +
           ask(105, 571) + listing_header(),
       105},
      {"a listing from rank 199 to 203 breaks before 201 only", 198, "5\n0\n",
       ask(198, nth_prime(198)) + listing_header() + entries(199, 200) + kHundredBreak +
           entries(201, 203) + ask(203, nth_prime(203)) + listing_header(),
       203},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    dialogue::Dialogue run_with{.input = "2\n" + std::string(c.commands) + "0\n"};
    dialogue::seed_list_up_to(run_with, nth_prime(c.seeded));
    dialogue::Outcome run = dialogue::run(run_with);
    EXPECT_EQ(run.out, main_menu() + banner(c.seeded, nth_prime(c.seeded)) + c.shown + main_menu());
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.liste, list_of(c.count_after));
    EXPECT_EQ(run.header, header_of(c.count_after));
  }
}

TEST(PremierDialogue, BrowsingNeitherRepeatsTheBannerNorRewritesTheHeader) {
  // The header ends with a line feed, which a rewrite would drop: the second
  // row shows that the command after the browse does rewrite it.
  struct Case {
    const char* input;
    std::string after_browse;
    std::string header_after;
  };
  const Case cases[] = {
      {"2\n*\n0\n", "", "7 17\n"},  // the input ends after the browse
      {"2\n*\n0\n=0\n", main_menu(), "7 17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    dialogue::Dialogue run_with{.input = c.input};
    dialogue::seed_list_up_to(run_with, 17);
    run_with.header = "7 17\n";
    dialogue::Outcome run = dialogue::run(run_with);
    EXPECT_EQ(run.out, main_menu() + banner(7, 17) + ask(7, 17) + browse_menu(7, 17) +
                           ask(7, 17) + c.after_browse);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.liste, list_of(7));
    EXPECT_EQ(run.header, c.header_after);
  }
}

TEST(PremierDialogue, BrowseRightAfterAListingSeesTheLastPrimeListed) {
  // [5], then [*] and rank 7 (17, appended by this call), back, then [2].
  dialogue::Outcome run = dialogue::run({.input = "2\n5\n*\n1\n7\n0\n2\n0\n0\n"});
  EXPECT_EQ(run.out, main_menu() + banner(2, 3) + fresh_prompt() + fresh_listing_header() +
                         entries(3, 7) + ask(7, 17) + browse_menu(7, 17) + kRankPrompt +
                         single(7) + browse_menu(7, 17) + ask(7, 17) + listing_header() +
                         entries(8, 9) + ask(9, 23) + listing_header() + main_menu());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.liste, list_of(9));
  EXPECT_EQ(run.header, header_of(9));
}

TEST(PremierDialogue, SecondCallBannerShowsTheListTheFirstLeft) {
  dialogue::Outcome run = dialogue::run({.input = "2\n5\n0\n2\n0\n0\n"});
  EXPECT_EQ(run.out, main_menu() + banner(2, 3) + fresh_prompt() + fresh_listing_header() +
                         entries(3, 7) + ask(7, 17) + listing_header() + main_menu() +
                         banner(7, 17) + ask(7, 17) + listing_header() + main_menu());
  EXPECT_EQ(run.header, "7 17");
}

// --- Another program extending the list while premier waits at its prompt ----

// The program started in the current directory and driven one line at a time.
class LiveProgram {
 public:
  LiveProgram() {
    ::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::signal(SIGPIPE, SIG_DFL);
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::execl(PREMIERS_BIN, PREMIERS_BIN, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~LiveProgram() {
    if (in_ >= 0) ::close(in_);
    ::close(out_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  void type(const std::string& line) {
    ASSERT_EQ(::write(in_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  // What the program writes until its output ends with `end` (or it ends,
  // or a minute passes without output).
  std::string read_until(const std::string& end) {
    std::string text;
    while (!text.ends_with(end) && read_some(text)) {
    }
    return text;
  }
  // Ends the input, reads the rest of the output and returns the exit status.
  int finish() {
    ::close(std::exchange(in_, -1));
    std::string rest;
    while (read_some(rest)) {
    }
    int status = 0;
    ::waitpid(std::exchange(pid_, -1), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // Appends what the program writes next; false at its end or after a
  // minute of silence.
  bool read_some(std::string& text) {
    pollfd ready = {out_, POLLIN, 0};
    if (::poll(&ready, 1, 60000) <= 0) return false;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out_, buf, sizeof buf)) < 0 && errno == EINTR) {
    }
    if (n <= 0) return false;
    text.append(buf, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
};

TEST(PremierDialogue, CommandsCountFromTheListAsItStandsWhenTyped) {
  ScopedTempDir dir;
  write_file("liste1.txt", list_of(7));
  write_file("NN1.txt", header_of(7));
  LiveProgram program;
  program.read_until(main_menu());
  program.type("2\n");
  EXPECT_EQ(program.read_until(ask(7, 17)), banner(7, 17) + ask(7, 17));
  // While premier waits at its prompt, another run lists 5 more primes; it
  // would wait for ever (and be stopped) if premier held the list's lock.
  std::string other = "printf '2\\n5\\n0\\n0\\n' | timeout 60 " PREMIERS_BIN " >/dev/null";
  int other_status = std::system(other.c_str());
  ASSERT_TRUE(WIFEXITED(other_status));
  ASSERT_EQ(WEXITSTATUS(other_status), 1);
  ASSERT_EQ(read_file("NN1.txt"), header_of(12));
  // Rank 9 was above the count of 7 shown, but is below the 12 listed now:
  // asked again, with the list as it stands.
  program.type("=9\n");
  EXPECT_EQ(program.read_until(ask(12, 37)), ask(12, 37));
  // [3] lists ranks 13 to 15, not 8 to 10 again.
  program.type("3\n");
  EXPECT_EQ(program.read_until(ask(15, 47)),
            listing_header() + entries(13, 15) + ask(15, 47));
  program.type("=0\n0\n");
  EXPECT_EQ(program.finish(), 1);
  EXPECT_EQ(read_file("liste1.txt"), list_of(15));
  EXPECT_EQ(read_file("NN1.txt"), header_of(15));
}

}  // namespace
