// The program in a real terminal (tmux): Ctrl-C at a prompt clears the line
// and asks again, Ctrl-C during a computation goes back to the menu with the
// list saved, keys typed while the program computes are not echoed, and the
// terminal's modes (stty -g) are the same after every kind of exit as
// before the program started.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "list_check.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using std::chrono::milliseconds;

std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

// What a shell command prints.
std::string shell(const std::string& line) {
  std::string text;
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

std::optional<std::string> file_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool eventually(const std::function<bool()>& ready, milliseconds timeout = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return true;
}

// The program started by bash in a tmux window of its own (a server on a
// socket of the test's directory), in the list's directory. bash notes the
// terminal's modes before and after the program, and the program's status.
class Terminal {
 public:
  explicit Terminal(const ScopedTempDir& dir) : dir_(dir.path()), socket_(dir_ / "tmux.socket") {
    const std::string script = "cd " + quoted(dir_.string()) + " && stty -g > modes.before && " +
                               quoted(PREMIERS_BIN) +
                               "; echo $? > status.txt; stty -g > modes.now; "
                               "mv modes.now modes.after; "
                               "exec sleep 600";
    tmux("new-session -d -x 120 -y 40 " + quoted("bash -c " + quoted(script)));
  }
  ~Terminal() { tmux("kill-server"); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Types `text` as it is; `key` is a key's name (Enter, C-c, C-d).
  void type(const std::string& text) { tmux("send-keys -t 0 -l " + quoted(text)); }
  void press(const std::string& key) { tmux("send-keys -t 0 " + key); }
  std::string screen() { return tmux("capture-pane -p -t 0 -S -100"); }
  bool shows(const std::string& text) {
    return eventually([&] { return screen().find(text) != std::string::npos; });
  }
  // The screen, its blanks at the ends of lines and its empty lines dropped.
  std::string last_line() {
    std::istringstream lines(screen());
    std::string line, last;
    while (std::getline(lines, line)) {
      if (line.find_first_not_of(' ') != std::string::npos) last = line;
    }
    return last.substr(0, last.find_last_not_of(' ') + 1);
  }

  // The terminal's modes as stty shows them now.
  std::string modes() { return shell("stty -a -F " + tmux("display -p -t 0 '#{pane_tty}'")); }

  // The program's process: bash's child.
  pid_t program() {
    const std::string shell_pid = tmux("display -p -t 0 '#{pane_pid}'");
    const std::optional<std::string> children = file_text(
        "/proc/" + shell_pid.substr(0, shell_pid.find('\n')) + "/task/" +
        shell_pid.substr(0, shell_pid.find('\n')) + "/children");
    return children && !children->empty() ? std::stoi(*children) : -1;
  }

  // The program's status once it has ended, and whether the terminal's
  // modes were then those it found.
  std::optional<int> status() {
    if (!eventually([&] { return file_text(dir_ / "modes.after").has_value(); })) {
      return std::nullopt;
    }
    return std::stoi(*file_text(dir_ / "status.txt"));
  }
  bool modes_put_back() {
    return file_text(dir_ / "modes.before") == file_text(dir_ / "modes.after");
  }

 private:
  std::string tmux(const std::string& arguments) {
    return shell("tmux -S " + quoted(socket_.string()) + " " + arguments + " 2>/dev/null");
  }

  std::filesystem::path dir_;
  std::filesystem::path socket_;
};

constexpr const char* kChoice = "Quel est votre choix ? :";
constexpr const char* kNumber = "N ? :";

TEST(Terminal, CtrlCAtAPromptClearsTheLineAndAsksAgain) {
  ScopedTempDir dir;
  Terminal terminal(dir);
  ASSERT_TRUE(terminal.shows(kChoice)) << terminal.screen();
  terminal.type("1");
  terminal.press("Enter");
  ASSERT_TRUE(terminal.shows(kNumber));
  terminal.type("12");
  ASSERT_TRUE(terminal.shows("N ? : 12"));
  terminal.press("C-c");
  // The line typed so far is left behind, and the same question comes on a
  // fresh line, empty.
  ASSERT_TRUE(eventually([&] {
    const std::string line = terminal.last_line();
    return line.ends_with(kNumber) && line.find("12") == std::string::npos;
  })) << terminal.screen();
  EXPECT_NE(terminal.screen().find("N ? : 12^C\n"), std::string::npos) << terminal.screen();
  terminal.type("21");
  terminal.press("Enter");
  ASSERT_TRUE(terminal.shows("21 =  (3) X (7)")) << terminal.screen();
  terminal.type("0");
  terminal.press("Enter");
  ASSERT_TRUE(eventually([&] { return terminal.last_line().ends_with(kChoice); }))
      << terminal.screen();
  // Ctrl-D at a prompt ends the program as the end of the input does.
  terminal.press("C-d");
  EXPECT_EQ(terminal.status(), 1);
  EXPECT_TRUE(terminal.modes_put_back());
  EXPECT_EQ(dir.read("NN1.txt"), "3 5");  // 21 walked up to 5
}

// One answer typed at a prompt. The program drops what is typed before it
// asks, so each answer waits for the end of its question on the screen.
struct Answer {
  const char* prompt;
  std::string line;
};

struct Computation {
  const char* what;
  std::vector<Answer> answers;  // from the main menu on
  std::function<bool(const ScopedTempDir&)> busy;
};

std::vector<Computation> computations() {
  return {
      {"growth of [2] =60000000",
       {{kChoice, "2"}, {"[0]   ? :", "=60000000"}},
       [](const ScopedTempDir& dir) { return list_check::list_size(dir) > 20000000; }},
      {"count by formula of [3] over [1, 10^16]",
       {{kChoice, "3"},
        {"Limite inferieure ? :", "1"},
        {"Limite superieure ? :", "10000000000000000"},
        {"Toute la liste : ?", "1"}},
       [](const ScopedTempDir& dir) { return dir.read("NN1.txt") == "5761456 100000007"; }},
  };
}

// Starts `c` at the main menu; false when it never gets busy.
bool start(Terminal& terminal, const ScopedTempDir& dir, const Computation& c) {
  for (const Answer& answer : c.answers) {
    if (!eventually([&] { return terminal.last_line().ends_with(answer.prompt); })) return false;
    terminal.type(answer.line);
    terminal.press("Enter");
  }
  return eventually([&] { return c.busy(dir); });
}

TEST(Terminal, CtrlCDuringAComputationGoesBackToTheMenu) {
  for (const Computation& c : computations()) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    Terminal terminal(dir);
    ASSERT_TRUE(start(terminal, dir, c)) << terminal.screen();
    terminal.press("C-c");
    ASSERT_TRUE(terminal.shows("Calcul interrompu : la liste compte ")) << terminal.screen();
    ASSERT_TRUE(eventually([&] { return terminal.last_line().ends_with(kChoice); }))
        << terminal.screen();
    EXPECT_TRUE(list_check::consistent(dir));
    terminal.type("0");
    terminal.press("Enter");
    EXPECT_EQ(terminal.status(), 1);
    EXPECT_TRUE(terminal.modes_put_back());
  }
}

// While the program computes, the terminal does not echo, and what is typed
// then is neither shown nor taken as the answer to the next prompt.
TEST(Terminal, KeysTypedWhileComputingAreNotEchoed) {
  ScopedTempDir dir;
  Terminal terminal(dir);
  const Computation growth = computations()[0];
  ASSERT_TRUE(start(terminal, dir, growth)) << terminal.screen();
  EXPECT_NE(terminal.modes().find(" -echo "), std::string::npos) << terminal.modes();
  terminal.type("xyz");
  ASSERT_TRUE(
      eventually([&] { return dir.read("NN1.txt").value_or("").starts_with("60000000 "); }));
  ASSERT_TRUE(eventually([&] { return terminal.last_line().ends_with("[0]  ? :"); }))
      << terminal.screen();
  EXPECT_EQ(terminal.screen().find("xyz"), std::string::npos) << terminal.screen();
  // At the prompt what is typed shows again.
  terminal.type("0");
  ASSERT_TRUE(eventually([&] { return terminal.last_line().ends_with("[0]  ? : 0"); }))
      << terminal.screen();
  terminal.press("Enter");
  ASSERT_TRUE(eventually([&] { return terminal.last_line().ends_with(kChoice); }))
      << terminal.screen();
  terminal.type("0");
  terminal.press("Enter");
  EXPECT_EQ(terminal.status(), 1);
  EXPECT_TRUE(terminal.modes_put_back());
}

// Every way out puts the terminal's modes back as the program found them.
TEST(Terminal, EveryWayOutPutsTheModesBack) {
  const struct {
    const char* what;
    bool busy;   // during the growth, else at the main menu's prompt
    int signal;  // sent to the program; 0: a key
    std::string key;
    int status;
  } cases[] = {
      {"[0]", false, 0, "0", 1},
      {"Ctrl-D at a prompt", false, 0, "C-d", 1},
      {"SIGTERM at a prompt", false, SIGTERM, "", 128 + SIGTERM},
      {"SIGHUP at a prompt", false, SIGHUP, "", 128 + SIGHUP},
      {"SIGTERM while computing", true, SIGTERM, "", 128 + SIGTERM},
      {"SIGQUIT while computing", true, SIGQUIT, "", 128 + SIGQUIT},
      {"Ctrl-\\ while computing", true, 0, "C-\\\\", 128 + SIGQUIT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    Terminal terminal(dir);
    if (c.busy) {
      ASSERT_TRUE(start(terminal, dir, computations()[0])) << terminal.screen();
    } else {
      ASSERT_TRUE(terminal.shows(kChoice));
    }
    if (c.signal != 0) {
      ASSERT_GT(terminal.program(), 0);
      ::kill(terminal.program(), c.signal);
    } else if (c.key == "0") {
      terminal.type("0");
      terminal.press("Enter");
    } else {
      terminal.press(c.key);
    }
    EXPECT_EQ(terminal.status(), c.status);
    EXPECT_TRUE(terminal.modes_put_back());
    EXPECT_TRUE(list_check::consistent(dir));
  }
}

}  // namespace
