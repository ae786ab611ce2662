// The one runner of the real binary (PREMIERS_BIN): started in the directory
// the test names (a chdir in the child only), its input fed through a pipe or
// typed on a pseudo-terminal, standard output piped or thrown away, standard
// error piped or on a terminal, limits, closed streams, a command around it.
// The test waits for output, a file or the program's state, signals or kills
// the program, and collects how it ended.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace live {

using std::chrono::milliseconds;

struct Options {
  // The directory the program runs in, which holds its list files: required.
  std::filesystem::path directory{};
  // The binary to run; empty: the program under test (PREMIERS_BIN).
  std::string program{};
  // The program's command-line arguments.
  std::vector<std::string> arguments{};
  std::string input{};             // written to standard input from the start
  bool input_stays_open = false;   // true: the program waits at its next prompt
                                   // instead of meeting the end of its input
  bool output_discarded = false;   // standard output goes to /dev/null
  bool error_on_terminal = false;  // standard error is a pseudo-terminal
  // Standard input, output and error are one pseudo-terminal without echo;
  // `input` is typed on it before the program starts (type-ahead), and what
  // the program writes there is out().
  bool all_on_terminal = false;
  int terminal_columns = 160;         // the width of those terminals
  int64_t file_size_limit = -1;       // RLIMIT_FSIZE of the program, in bytes
  std::vector<int> closed_streams{};  // standard descriptors closed in the program
  // "NAME=value" entries added to the environment (replacing the same NAME).
  std::vector<std::string> environment{};
  // A command that runs the program: its words, then the program's path and
  // arguments (for example a change of user, or a shell script that mounts a
  // small file system first). Signals then reach that command.
  std::vector<std::string> command_prefix{};
};

// How a run ended.
struct Ending {
  int status = -1;         // exit status; -1 when a signal ended the program
  int signal = 0;          // the signal that ended it, if any
  bool timed_out = false;  // it was still running at the deadline (then killed)
};

class Run {
 public:
  explicit Run(const Options& options);
  ~Run();  // kills the program if it still runs
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Collects the output until `ready()` holds (true) or the program closes
  // its outputs or `timeout` passes (false).
  bool wait_until(const std::function<bool()>& ready, milliseconds timeout);
  // Collects the output until standard output ends with `end`.
  bool wait_for_out(const std::string& end, milliseconds timeout);

  // True when the program sleeps (at a prompt: it has asked and waits for
  // the line), as /proc tells.
  bool asleep() const;
  // True when the program is blocked in flock(), waiting for the list's lock.
  bool blocked_on_lock() const;
  // How many times the program has slept and been woken (its voluntary
  // context switches). While it waits at a prompt or for the lock, only the
  // ticks of its progress clock (four a second, when standard error is a
  // terminal) wake it: this counts them.
  int64_t times_woken() const;
  // How many bytes the program has read so far (rchar of /proc/<pid>/io),
  // from its input and its files.
  int64_t bytes_read() const;
  // The modes of the terminal of an all_on_terminal run, read into `modes`
  // (also after the program has ended); false when there is none.
  bool terminal_modes(termios& modes) const;
  // Types more input (a run started with input_stays_open or all_on_terminal).
  void type(const std::string& text);
  void send(int signal_number);
  // Stops reading standard output, as `premiers | head` does when head ends.
  void close_output();
  // Collects the rest of the output and reaps the program; kills it at the
  // deadline.
  Ending finish(milliseconds timeout);

  pid_t pid() const { return pid_; }
  const std::string& out() const { return out_; }
  // Standard error, or what the program wrote on its terminal.
  const std::string& err() const { return err_; }

 private:
  friend bool pump(const std::vector<Run*>&, const std::function<bool()>&, milliseconds);
  bool open() const { return out_fd_ >= 0 || err_fd_ >= 0; }
  // Writes what input is pending without blocking; closes the input once it
  // is all written and ends there, or once the program stopped reading.
  void feed();
  // Appends what `fd` holds to `sink`; closes it at its end.
  static void read_into(int& fd, std::string& sink);
  // A line of /proc/<pid>/`file` that starts with `key`, as a number; -1.
  int64_t proc_value(const char* file, const std::string& key) const;

  pid_t pid_ = -1;
  int in_fd_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  int terminal_fd_ = -1;     // the terminal's master end, kept to read its modes
  std::string pending_;      // input not yet written
  bool input_ends_ = false;  // the input is closed once pending_ is written
  std::string out_;
  std::string err_;
};

// The environment the program runs with: the test's own, the locale fixed
// to C, then `extra` ("NAME=value", replacing the same NAME).
std::vector<std::string> program_environment(const std::vector<std::string>& extra = {});

// Collects the output of all `runs` together (none of them is blocked on a
// full pipe) and feeds their input, until `ready()` holds (true), every one
// has closed its outputs, or `timeout` passes (false).
bool pump(const std::vector<Run*>& runs, const std::function<bool()>& ready, milliseconds timeout);

// ASAN_OPTIONS with leak detection off, for Options::environment:
// LeakSanitizer cannot work in a traced program and would end it.
std::string without_leak_detection();

// Whether the program under test is built with the sanitizers, whose runtime
// needs descriptors and terabytes of address space of its own: limits on
// either cannot be tested on such a build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif

}  // namespace live
