// Work in a child process: its answer comes back whole, however long; a
// child that fails gives no answer but a failure that says what failed; and
// it never outlives the wait, even when an interruption ends the wait.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "core/in_child.h"
#include "core/processes.h"
#include "core/program_end.h"
#include "core/signals.h"

namespace {

TEST(InChild, TheAnswerComesBackWhole) {
  const std::string big(1 << 20, 'x');  // more than a pipe holds at once
  EXPECT_EQ(run_in_child([&] { return big + "end"; }, "lib"), big + "end");
}

// A child that gives no answer is a failure that says what failed, and
// names what the work used.
TEST(InChild, AChildThatFailsSaysWhatFailed) {
  const struct {
    const char* what;
    std::function<std::string()> work;
    ChildFault fault;
    int status;  // for no_answer
    int signal;  // for killed
  } cases[] = {
      {"an exit of its own", []() -> std::string { ::_exit(3); }, ChildFault::no_answer, 3, 0},
      {"a crash", []() -> std::string { ::abort(); }, ChildFault::killed, 0, SIGABRT},
      {"no memory", []() -> std::string { throw std::bad_alloc(); }, ChildFault::no_memory, 0, 0},
      {"a library missing",
       []() -> std::string { throw ChildFailure{.fault = ChildFault::library_missing}; },
       ChildFault::library_missing, 0, 0},
      {"a library's own error, from a callback",
       []() -> std::string { end_child(ChildFault::library_failed); }, ChildFault::library_failed,
       0, 0},
      {"a memory error, from a callback", []() -> std::string { end_child(ChildFault::no_memory); },
       ChildFault::no_memory, 0, 0},
      {"another exception", []() -> std::string { throw std::runtime_error("x"); },
       ChildFault::library_failed, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      run_in_child(c.work, "libtest.so.1");
      ADD_FAILURE() << "no failure";
    } catch (const ChildFailure& failure) {
      EXPECT_EQ(failure.fault, c.fault);
      EXPECT_STREQ(failure.libraries, "libtest.so.1");
      EXPECT_EQ(failure.status, c.status);
      EXPECT_EQ(failure.signal, c.signal);
    }
  }
}

// Under a limit of one process for a user that already has one (root is
// above the limit, so it first becomes nobody), runs a child and exits 0
// when the failure says that the process could not be made, for EAGAIN.
[[noreturn]] void fork_refused() {
  if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
  rlimit one;
  one.rlim_cur = one.rlim_max = 1;
  if (::setrlimit(RLIMIT_NPROC, &one) != 0) ::_exit(91);
  try {
    run_in_child([] { return std::string("answer"); }, "libtest.so.1");
  } catch (const ChildFailure& failure) {
    ::_exit(failure.fault == ChildFault::cannot_start && failure.error == EAGAIN ? 0 : 92);
  }
  ::_exit(93);
}

// A process the system refuses to make is a failure of its own, with the
// system's reason: never a want of memory.
TEST(InChildDeathTest, AProcessRefusedIsAFailureToStart) {
  EXPECT_EXIT(
      fork_refused(), [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }, "");
}

// The real calls, but the `nth` pipe or fork fails with `error`, and every
// wait is first interrupted once.
class RefusingProcesses : public SystemProcesses {
 public:
  enum class Call { pipe, fork };
  RefusingProcesses(Call call, int nth, int error) : call_(call), nth_(nth), error_(error) {}
  int pipe(int ends[2]) const override {
    return refused(Call::pipe) ? -1 : SystemProcesses::pipe(ends);
  }
  pid_t fork() const override { return refused(Call::fork) ? -1 : SystemProcesses::fork(); }
  pid_t waitpid(pid_t pid, int& status) const override {
    if (interrupted_waits_++ % 2 == 0) {
      errno = EINTR;
      return -1;
    }
    return SystemProcesses::waitpid(pid, status);
  }

 private:
  bool refused(Call call) const {
    if (call != call_ || ++calls_ != nth_) return false;
    errno = error_;
    return true;
  }
  Call call_;
  int nth_;
  int error_;
  mutable int calls_ = 0;
  mutable int interrupted_waits_ = 0;
};

int open_descriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// Whether this process has no child left, running or unreaped.
bool no_child_left() {
  int status = 0;
  return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

// A pipe or a process that the system refuses is a failure to start with the
// system's reason, and leaves no descriptor open behind it.
TEST(InChild, WhatTheSystemRefusesIsAFailureToStartThatLeaksNothing) {
  using Call = RefusingProcesses::Call;
  const struct {
    const char* what;
    Call call;
    int nth;
    int error;
  } cases[] = {
      {"the input's pipe", Call::pipe, 1, EMFILE},
      {"the answer's pipe", Call::pipe, 2, ENFILE},
      {"the process, for want of processes", Call::fork, 1, EAGAIN},
      {"the process, for want of memory", Call::fork, 1, ENOMEM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RefusingProcesses processes(c.call, c.nth, c.error);
    const int before = open_descriptors();
    try {
      run_in_child([] { return std::string("answer"); }, "libtest.so.1", processes);
      ADD_FAILURE() << "no failure";
    } catch (const ChildFailure& failure) {
      EXPECT_EQ(failure.fault, ChildFault::cannot_start);
      EXPECT_EQ(failure.error, c.error);
      EXPECT_STREQ(failure.libraries, "libtest.so.1");
    }
    EXPECT_EQ(open_descriptors(), before);
    EXPECT_TRUE(no_child_left());
  }
}

// A wait that a signal interrupts is waited again: the answer comes back,
// and a child left unanswered is still killed and reaped.
TEST(InChild, AnInterruptedWaitStillReapsTheChild) {
  const RefusingProcesses processes(RefusingProcesses::Call::fork, 0, 0);
  const int before = open_descriptors();
  EXPECT_EQ(run_in_child([] { return std::string("answer"); }, "lib", processes), "answer");
  EXPECT_TRUE(no_child_left());
  {
    const StartedChild unanswered([] { return [](const std::string&) { return std::string(); }; },
                                  "lib", processes);
  }
  EXPECT_TRUE(no_child_left());
  EXPECT_EQ(open_descriptors(), before);
}

// What a library might print in the child never reaches the program's own
// standard output or error.
TEST(InChild, TheChildsStandardStreamsGoNowhere) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const std::string answer = run_in_child(
      [] {
        for (int fd : {1, 2}) {
          if (::write(fd, "library message\n", 16) != 16) return std::string("unwritten");
        }
        return std::string("answer");
      },
      "lib");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(answer, "answer");
}

// A signal taken while the child works ends the wait at the next look at the
// flags, as in any computation, and the child is killed on the way out.
TEST(InChildDeathTest, AnInterruptionEndsTheWaitAndTheChild) {
  EXPECT_EXIT(
      {
        TerminalModes modes;
        signals::SafePoints points(modes);
        signals::install(points);
        int ends[2];
        if (::pipe(ends) != 0) ::_exit(90);
        try {
          run_in_child(
              [&] {
                const pid_t me = ::getpid();
                if (::write(ends[1], &me, sizeof me) != sizeof me) ::_exit(91);
                ::kill(::getppid(), SIGTERM);
                ::raise(SIGSTOP);  // never answers of itself
                return std::string();
              },
              "lib");
        } catch (const ProgramEnd& end) {
          pid_t child = 0;
          if (::read(ends[0], &child, sizeof child) != sizeof child) ::_exit(92);
          // Reaped: no such process any more.
          ::_exit(::kill(child, 0) != 0 && end.status == 128 + SIGTERM ? 0 : 93);
        }
        ::_exit(94);
      },
      [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }, "");
}

}  // namespace
