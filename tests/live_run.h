// Runs of the real binary (PREMIERS_BIN) that a test watches while they work:
// started in the current directory with their input piped in, standard output
// piped or thrown away, standard error piped or on a pseudo-terminal, and a
// file size limit if asked. The test waits for a text or a file, signals or
// kills the program, and collects how it ended.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace live {

using std::chrono::milliseconds;

// What a program says on standard error when another one holds the list.
inline const std::string kLockWaitLine =
    "Un autre programme calcule dans cette liste de nombres premiers : attente de la fin de son "
    "calcul.\n";

struct Options {
  std::string input{};            // written to standard input at the start
  bool input_stays_open = false;  // true: the program waits at its next prompt
                                  // instead of meeting the end of its input
  bool output_discarded = false;  // standard output goes to /dev/null
  bool error_on_terminal = false; // standard error is a pseudo-terminal
  int64_t file_size_limit = -1;   // RLIMIT_FSIZE of the program, in bytes
  std::vector<int> closed_streams{};  // standard descriptors closed in the program
  // A command that runs the program: its words, then the program's path as
  // the last argument (for example a change of user, or a shell script that
  // mounts a small file system first). Signals then reach that command.
  std::vector<std::string> command_prefix{};
};

// How a run ended.
struct Ending {
  int status = -1;  // exit status; -1 when a signal ended the program
  int signal = 0;   // the signal that ended it, if any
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
  // How many bytes the program has read so far (rchar of /proc/<pid>/io);
  // the input it was given is consumed once this reaches its size.
  int64_t bytes_read() const;
  // Types more input (the run was started with input_stays_open).
  void type(const std::string& text);
  void send(int signal_number);
  // Stops reading standard output, as `premiers | head` does when head ends.
  void close_output();
  // Collects the rest of the output and reaps the program; kills it at the
  // deadline.
  Ending finish(milliseconds timeout);

  const std::string& out() const { return out_; }
  // Standard error, or what the program wrote on its terminal.
  const std::string& err() const { return err_; }

 private:
  friend bool pump(const std::vector<Run*>&, const std::function<bool()>&, milliseconds);
  bool open() const { return out_fd_ >= 0 || err_fd_ >= 0; }
  // Appends what `fd` holds to `sink`; closes it at its end.
  static void read_into(int& fd, std::string& sink);

  pid_t pid_ = -1;
  int in_fd_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string out_;
  std::string err_;
};

// Collects the output of all `runs` together (none of them is blocked on a
// full pipe) until `ready()` holds (true), every one has closed its outputs,
// or `timeout` passes (false).
bool pump(const std::vector<Run*>& runs, const std::function<bool()>& ready,
          milliseconds timeout);

}  // namespace live
