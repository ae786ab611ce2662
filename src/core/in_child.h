// Work that reaches no safe point (one long library call) runs in a child
// process, so that an interruption is still acted on within a tick: the
// parent waits for the child's answer at safe points and ends the child on
// every way out, the program's end included. A child that gives no answer
// is a ChildFailure that says what failed; the app says it to the user.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/processes.h"

// Why work in a child process gave no answer.
enum class ChildFault {
  cannot_start,     // no pipe or no process could be made for it (`error`)
  no_memory,        // the child ran out of memory, loading a library included
  library_missing,  // a library the work loads, or a function of it, is not installed
  library_failed,   // a library failed otherwise, or gave what it could not prove
  killed,           // a signal ended the child (`signal`)
  no_answer,        // the child ended without its whole answer (`status`)
};

struct ChildFailure {
  ChildFault fault;
  // What the work uses (library names, not words): the sentence names them.
  const char* libraries = "";
  int error = 0;   // errno, for cannot_start
  int signal = 0;  // for killed
  int status = 0;  // the exit status, for no_answer
};

// What a child prepares at once (loading a library), returning the work it
// then does on its input.
using ChildWork = std::function<std::function<std::string(const std::string&)>()>;

class RunningChild;

// A child started before its input is known: it prepares its work while
// the program does something else (waits for a person's line), then
// answers once. Killed and reaped when it goes out of scope unanswered; it
// dies with the program in any case.
class StartedChild {
 public:
  // Starts the child through `processes`; a ChildFailure naming
  // `libraries` if it cannot be.
  StartedChild(const ChildWork& prepare, const char* libraries,
               const Processes& processes = system_processes());
  ~StartedChild();
  StartedChild(const StartedChild&) = delete;
  StartedChild& operator=(const StartedChild&) = delete;

  // Gives the child its input and waits for its answer, once, as
  // run_in_child waits.
  std::string answer(const std::string& input);

 private:
  const char* libraries_;
  std::unique_ptr<RunningChild> child_;
  int input_fd_ = -1;
};

// Runs `work` in a child process and returns its text. While it waits, the
// parent polls for interruptions (signals::poll), so a Ctrl-C or a signal
// ends the wait as it ends any computation, and the child is killed before
// the wait is left. A child without an answer throws a ChildFailure naming
// `libraries`; in the child, `work` may throw one to say what failed, and a
// std::bad_alloc is a want of memory.
std::string run_in_child(const std::function<std::string()>& work, const char* libraries,
                         const Processes& processes = system_processes());

// Ends the child at once with `fault`, for the work's callbacks that cannot
// throw (a C library's error handler).
[[noreturn]] void end_child(ChildFault fault);
