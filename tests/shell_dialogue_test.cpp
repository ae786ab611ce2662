// The shell end to end, on the real binary: start-up creation of the list
// files, the main menu and its prompt, [5], and the two ways out ([0] and end
// of input). One test drives the program from a terminal to show that
// type-ahead is discarded there.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dialogue.h"
#include "temp_dir.h"

namespace {

using dialogue::choice_prompt;
using dialogue::explanation;
using dialogue::kInitialHeader;
using dialogue::kInitialList;
using dialogue::main_menu;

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
    dialogue::Outcome run =
        dialogue::run({.input = "0\n", .liste = c.liste_before, .header = c.header_before});
    EXPECT_EQ(run.out, main_menu());
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.liste, c.liste_after);
    EXPECT_EQ(run.header, c.header_after);
  }
}

TEST(ShellDialogue, RefusedChoiceBringsBackThePromptAlone) {
  // An empty line, "6", "12", " 1", "1 " and "a", then [0].
  dialogue::Outcome run = dialogue::run({.input = "\n6\n12\n 1\n1 \na\n0\n"});
  EXPECT_EQ(run.out, main_menu() + repeat(choice_prompt(), 6));
  EXPECT_EQ(run.status, 1);
}

TEST(ShellDialogue, LongLineIsRefusedOnceAsAWhole) {
  // Read in pieces, this line would bring the prompt back once per piece.
  dialogue::Outcome run = dialogue::run({.input = std::string(200000, '1') + "\n0\n"});
  EXPECT_EQ(run.out, main_menu() + choice_prompt());
  EXPECT_EQ(run.status, 1);
}

TEST(ShellDialogue, ExplanationThenTheMenuAgain) {
  // From a pipe, lines given ahead are all used: nothing is discarded.
  dialogue::Outcome run = dialogue::run({.input = "5\n5\n0\n"});
  EXPECT_EQ(run.out, main_menu() + repeat(explanation() + main_menu(), 2));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
}

TEST(ShellDialogue, OutputLargerThanTheConsoleBufferArrivesWhole) {
  dialogue::Outcome run = dialogue::run({.input = repeat("5\n", 40) + "0\n"});
  EXPECT_EQ(run.out, main_menu() + repeat(explanation() + main_menu(), 40));
  EXPECT_EQ(run.status, 1);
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
      {"7\n", main_menu() + choice_prompt()},            // after a refused line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    dialogue::Dialogue session{.input = c.input};
    dialogue::seed_list_up_to(session, 1000);
    dialogue::Outcome run = dialogue::run(session);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.liste, session.liste);
    EXPECT_EQ(run.header, "168 997");
  }
}

// --- From a terminal ------------------------------------------------------------

// Reads what the program writes on the terminal until it has written `until`
// at the end (or, with an empty `until`, until it closes the terminal).
std::string read_terminal(int master, const std::string& until) {
  std::string text;
  char buf[4096];
  while (until.empty() || !text.ends_with(until)) {
    pollfd poll_master = {master, POLLIN, 0};
    if (::poll(&poll_master, 1, 60000) <= 0) break;
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EIO: the program has closed the terminal
    text.append(buf, static_cast<size_t>(n));
  }
  return text;
}

TEST(ShellTerminal, TypeAheadIsDiscardedBeforeThePrompt) {
  ScopedTempDir dir;  // the program's current directory too
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios mode;
  ASSERT_EQ(::tcgetattr(slave, &mode), 0);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);   // keep the typing out of the output
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // and line feeds as they are
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &mode), 0);
  // Typed before the program asks anything: it must not be taken as a choice.
  ASSERT_EQ(::write(master, "5\n", 2), 2);
  pollfd typed = {slave, POLLIN, 0};
  ASSERT_EQ(::poll(&typed, 1, 60000), 1);  // the line is waiting on the terminal

  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(master);
    for (int fd = 0; fd < 3; ++fd) ::dup2(slave, fd);
    ::setenv("LC_ALL", "C", 1);
    ::execl(PREMIERS_BIN, PREMIERS_BIN, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(slave);
  std::string out = read_terminal(master, main_menu());
  EXPECT_EQ(::write(master, "0\n", 2), 2);
  out += read_terminal(master, "");
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(out, main_menu());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
