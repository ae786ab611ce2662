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

// The child: its standard streams go to /dev/null, so that no library
// message can reach the program's output; its answer goes to `answer_fd`.
[[noreturn]] void be_child(int answer_fd, pid_t parent, const std::function<std::string()>& work) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(1);  // the parent is already gone
  const int null = ::open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2 && null >= 0; ++fd) ::dup2(null, fd);
  std::string answer;
  try {
    answer = work();
  } catch (const ChildFailure& failure) {
    end_child(failure.fault);
  } catch (const std::bad_alloc&) {
    end_child(ChildFault::no_memory);
  } catch (...) {
    end_child(ChildFault::library_failed);
  }
  const char* data = answer.data();
  size_t left = answer.size();
  while (left > 0) {
    ssize_t n = ::write(answer_fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) end_child(ChildFault::no_answer);
    data += n;
    left -= static_cast<size_t>(n);
  }
  ::_exit(0);
}

// The parent's hold on the child: whatever way the wait is left, the child
// is killed and reaped, and the pipe closed.
class Child {
 public:
  Child(pid_t pid, int fd) : pid_(pid), fd_(fd) {}
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      reap();
    }
    ::close(fd_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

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
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

  pid_t pid_;
  int fd_;
};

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

void end_child(ChildFault fault) { ::_exit(kFaultStatus + static_cast<int>(fault)); }

std::string run_in_child(const std::function<std::string()>& work, const char* libraries) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    throw ChildFailure{.fault = ChildFault::cannot_start, .libraries = libraries, .error = errno};
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int error = errno;
    ::close(ends[0]);
    ::close(ends[1]);
    throw ChildFailure{.fault = ChildFault::cannot_start, .libraries = libraries, .error = error};
  }
  if (pid == 0) {
    ::close(ends[0]);
    be_child(ends[1], parent, work);
  }
  ::close(ends[1]);
  Child child(pid, ends[0]);
  std::string text;
  const bool read = child.read_answer(text);
  const int status = child.end_status();
  if (read && WIFEXITED(status) && WEXITSTATUS(status) == 0) return text;
  // A signal meant for the whole program may have ended the child first.
  signals::poll();
  throw failure_of(status, libraries);
}
