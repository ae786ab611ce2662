// A child process answers through a pipe. It dies with its parent
// (PR_SET_PDEATHSIG), since the program may end without unwinding; on a way
// out that unwinds, the parent kills it and reaps it.
#include "core/in_child.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <new>
#include <string>

#include "core/signals.h"

namespace {

// How long the parent waits between two looks at the signal flags, in ms; a
// signal wakes it at once in any case.
constexpr int kPollMilliseconds = 20;

// The child tells a fault by its exit status: this one plus the fault's
// number.
constexpr int kFaultStatus = 100;
constexpr int kLastFault = static_cast<int>(ChildFault::no_answer);

// Reads all of `fd` into `text`; false at an error.
bool read_all(int fd, std::string& text) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(buffer, static_cast<size_t>(n));
  }
}

// Writes all of `text` on `fd`; false at an error.
bool write_all(int fd, const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The child: its standard streams go to /dev/null, so that no library
// message can reach the program's output. It prepares its work at once,
// then reads its input from `input_fd` to the end and writes its answer on
// `answer_fd`.
[[noreturn]] void be_child(int input_fd, int answer_fd, pid_t parent, const ChildWork& prepare) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(1);  // the parent is already gone
  const int null = ::open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2 && null >= 0; ++fd) ::dup2(null, fd);
  std::string answer;
  try {
    const std::function<std::string(const std::string&)> work = prepare();
    std::string input;
    if (!read_all(input_fd, input)) end_child(ChildFault::no_answer);
    answer = work(input);
  } catch (const ChildFailure& failure) {
    end_child(failure.fault);
  } catch (const std::bad_alloc&) {
    end_child(ChildFault::no_memory);
  } catch (...) {
    end_child(ChildFault::library_failed);
  }
  if (!write_all(answer_fd, answer)) end_child(ChildFault::no_answer);
  ::_exit(0);
}

// What failed in a child that ended with `status` (waitpid's), or that gave
// no whole answer.
ChildFailure failure_of(int status, const char* libraries) {
  if (WIFSIGNALED(status)) {
    return {.fault = ChildFault::killed, .libraries = libraries, .signal = WTERMSIG(status)};
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code >= kFaultStatus && code <= kFaultStatus + kLastFault) {
    return {.fault = static_cast<ChildFault>(code - kFaultStatus), .libraries = libraries};
  }
  return {.fault = ChildFault::no_answer, .libraries = libraries, .status = code};
}

}  // namespace

// The parent's hold on the child: whatever way the wait is left, the child
// is killed and reaped, and the pipe closed.
class RunningChild {
 public:
  RunningChild(const Processes& processes, pid_t pid, int fd)
      : processes_(processes), pid_(pid), fd_(fd) {}
  ~RunningChild() {
    if (pid_ > 0) {
      processes_.kill(pid_, SIGKILL);
      reap();
    }
    ::close(fd_);
  }
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;

  // Reads the whole answer, polling for interruptions between reads.
  bool read_answer(std::string& answer) {
    char buffer[4096];
    for (;;) {
      signals::poll();
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, kPollMilliseconds) <= 0) continue;
      ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      answer.append(buffer, static_cast<size_t>(n));
    }
  }

  // The child's status as waitpid gives it, once it ended.
  int end_status() { return reap(); }

 private:
  int reap() {
    int status = 0;
    while (processes_.waitpid(pid_, status) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

  const Processes& processes_;
  pid_t pid_;
  int fd_;
};

void end_child(ChildFault fault) { ::_exit(kFaultStatus + static_cast<int>(fault)); }

StartedChild::StartedChild(const ChildWork& prepare, const char* libraries,
                           const Processes& processes)
    : libraries_(libraries) {
  int input[2];
  int answer[2];
  if (processes.pipe(input) != 0) {
    throw ChildFailure{.fault = ChildFault::cannot_start, .libraries = libraries, .error = errno};
  }
  if (processes.pipe(answer) != 0) {
    const int error = errno;
    ::close(input[0]);
    ::close(input[1]);
    throw ChildFailure{.fault = ChildFault::cannot_start, .libraries = libraries, .error = error};
  }
  const pid_t parent = ::getpid();
  const pid_t pid = processes.fork();
  if (pid == 0) {
    ::close(input[1]);
    ::close(answer[0]);
    be_child(input[0], answer[1], parent, prepare);
  }
  const int error = errno;
  ::close(input[0]);
  ::close(answer[1]);
  if (pid < 0) {
    ::close(input[1]);
    ::close(answer[0]);
    throw ChildFailure{.fault = ChildFault::cannot_start, .libraries = libraries, .error = error};
  }
  child_ = std::make_unique<RunningChild>(processes, pid, answer[0]);
  input_fd_ = input[1];
}

StartedChild::~StartedChild() {
  if (input_fd_ >= 0) ::close(input_fd_);
}

std::string StartedChild::answer(const std::string& input) {
  // A child that already failed has closed its end: its status tells why.
  const bool sent = write_all(input_fd_, input);
  ::close(input_fd_);
  input_fd_ = -1;
  std::string text;
  const bool read = sent && child_->read_answer(text);
  const int status = child_->end_status();
  if (read && WIFEXITED(status) && WEXITSTATUS(status) == 0) return text;
  // A signal meant for the whole program may have ended the child first.
  signals::poll();
  throw failure_of(status, libraries_);
}

std::string run_in_child(const std::function<std::string()>& work, const char* libraries,
                         const Processes& processes) {
  return StartedChild([&work] { return [&work](const std::string&) { return work(); }; }, libraries,
                      processes)
      .answer("");
}
