// Watched runs of the real binary: a fork with the descriptors the test asked
// for (pipes, /dev/null, a pseudo-terminal, a file size limit), and one poll
// loop that drains the outputs of several runs at once, so that a program is
// never stuck on a full pipe while the test waits for another.
#include "live_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "dialogue.h"

namespace live {
namespace {

constexpr int64_t kRecheckMilliseconds = 5;

void close_open(int& fd) {
  if (fd >= 0) ::close(std::exchange(fd, -1));
}

// A pipe whose ends are closed in the program except where it dup2s them.
void make_pipe(int ends[2]) {
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

// A pseudo-terminal that passes line feeds as they are, so that what the
// program writes on it can be compared byte for byte.
void make_terminal(int& master, int& slave) {
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty failed");
  }
  termios mode;
  ::tcgetattr(slave, &mode);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  ::tcsetattr(slave, TCSANOW, &mode);
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
}

[[noreturn]] void exec_program(int in, int out, int err, const Options& options,
                               const std::vector<char*>& envp) {
  if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
  for (int fd : options.closed_streams) ::close(fd);
  const int64_t file_size_limit = options.file_size_limit;
  ::signal(SIGPIPE, SIG_DFL);
  if (file_size_limit >= 0) {
    rlimit limit = {static_cast<rlim_t>(file_size_limit), static_cast<rlim_t>(file_size_limit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
  }
  std::vector<char*> argv;
  for (const std::string& word : options.command_prefix) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(const_cast<char*>(PREMIERS_BIN));
  argv.push_back(nullptr);
  if (options.command_prefix.empty()) {
    ::execve(PREMIERS_BIN, argv.data(), envp.data());
  } else {
    ::execvpe(argv[0], argv.data(), envp.data());
  }
  ::_exit(127);
}

}  // namespace

Run::Run(const Options& options) {
  ::signal(SIGPIPE, SIG_IGN);  // the program may end before it reads its input
  std::vector<std::string> env = dialogue::program_environment();
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int in[2], out[2] = {-1, -1}, err[2];
  make_pipe(in);
  if (options.output_discarded) {
    out[1] = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  } else {
    make_pipe(out);
  }
  if (options.error_on_terminal) {
    make_terminal(err[0], err[1]);
  } else {
    make_pipe(err);
  }
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) exec_program(in[0], out[1], err[1], options, envp);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  in_fd_ = in[1];
  out_fd_ = out[0];
  err_fd_ = err[0];
  // Short inputs: the pipe holds them whole, so this write does not block.
  if (!options.input.empty() &&
      ::write(in_fd_, options.input.data(), options.input.size()) !=
          static_cast<ssize_t>(options.input.size())) {
    throw std::runtime_error("input not written");
  }
  if (!options.input_stays_open) close_open(in_fd_);
}

Run::~Run() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  close_open(in_fd_);
  close_open(out_fd_);
  close_open(err_fd_);
}

void Run::read_into(int& fd, std::string& sink) {
  char buf[1 << 16];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n > 0) sink.append(buf, static_cast<size_t>(n));
  // A terminal whose program has closed it reads as EIO.
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) close_open(fd);
}

bool pump(const std::vector<Run*>& runs, const std::function<bool()>& ready,
          milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (ready()) return true;
    std::vector<pollfd> polls;
    std::vector<std::pair<int*, std::string*>> sinks;
    for (Run* run : runs) {
      for (auto [fd, sink] : {std::pair{&run->out_fd_, &run->out_}, {&run->err_fd_, &run->err_}}) {
        if (*fd < 0) continue;
        polls.push_back({*fd, POLLIN, 0});
        sinks.emplace_back(fd, sink);
      }
    }
    if (polls.empty()) return false;
    auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // A few milliseconds at most, so that a `ready` that looks at files is
    // asked again soon.
    int wait = static_cast<int>(std::min<int64_t>(left.count(), kRecheckMilliseconds));
    if (::poll(polls.data(), polls.size(), wait) < 0 && errno != EINTR) {
      throw std::runtime_error("poll failed");
    }
    for (size_t i = 0; i < polls.size(); ++i) {
      if (polls[i].revents != 0) Run::read_into(*sinks[i].first, *sinks[i].second);
    }
  }
}

bool Run::wait_until(const std::function<bool()>& ready, milliseconds timeout) {
  return pump({this}, ready, timeout);
}

bool Run::wait_for_out(const std::string& end, milliseconds timeout) {
  return wait_until([&] { return out_.ends_with(end); }, timeout);
}

bool Run::asleep() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string pid, name, state;
  // The name is in parentheses and holds no blank here.
  return static_cast<bool>(stat >> pid >> name >> state) && state == "S";
}

int64_t Run::bytes_read() const {
  std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

void Run::type(const std::string& text) {
  if (::write(in_fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("input not written");
  }
}

void Run::send(int signal_number) { ::kill(pid_, signal_number); }

void Run::close_output() { close_open(out_fd_); }

Ending Run::finish(milliseconds timeout) {
  close_open(in_fd_);
  Ending ending;
  pump({this}, [] { return false; }, timeout);
  ending.timed_out = open();
  if (ending.timed_out) ::kill(pid_, SIGKILL);
  int wstatus = 0;
  while (::waitpid(pid_, &wstatus, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  if (WIFEXITED(wstatus)) ending.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) ending.signal = WTERMSIG(wstatus);
  return ending;
}

}  // namespace live
