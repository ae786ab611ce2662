// The runner of the real binary: a fork with the descriptors the test asked
// for (pipes, /dev/null, pseudo-terminals), a chdir, limits and closed
// streams in the child, and one poll loop that drains the outputs of several
// runs at once and feeds their inputs, so that no program is ever stuck on a
// full pipe while the test waits for another.
#include "live_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "proc_probe.h"

extern char** environ;

namespace live {
namespace {

constexpr int64_t kRecheckMilliseconds = 5;
constexpr int kTypedAheadMilliseconds = 60000;

void close_open(int& fd) {
  if (fd >= 0) ::close(std::exchange(fd, -1));
}

// A pipe whose ends are closed in the program except where it dup2s them.
void make_pipe(int ends[2]) {
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

// A pseudo-terminal that passes line feeds as they are, so that what the
// program writes on it can be compared byte for byte; without echo when
// the program also reads from it.
void make_terminal(int& master, int& slave, bool echo, int columns) {
  winsize size{};
  size.ws_row = 50;
  size.ws_col = static_cast<unsigned short>(columns);
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  termios mode;
  ::tcgetattr(slave, &mode);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  if (!echo) mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  ::tcsetattr(slave, TCSANOW, &mode);
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
}

// The descriptors of a run: those the program gets as 0, 1 and 2, and the
// test's ends of its input, output and error (-1: none).
struct Streams {
  int child[3] = {-1, -1, -1};
  int parent[3] = {-1, -1, -1};
};

Streams piped_streams(const Options& options) {
  Streams s;
  int ends[2];
  make_pipe(ends);
  s.child[0] = ends[0];
  s.parent[0] = ends[1];
  if (options.output_discarded) {
    s.child[1] = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  } else {
    make_pipe(ends);
    s.child[1] = ends[1];
    s.parent[1] = ends[0];
  }
  if (options.error_on_terminal) {
    make_terminal(s.parent[2], s.child[2], true, options.terminal_columns);
  } else {
    make_pipe(ends);
    s.child[2] = ends[1];
    s.parent[2] = ends[0];
  }
  return s;
}

// One terminal for all three streams, `typed` already waiting on it.
Streams terminal_streams(const std::string& typed, int columns) {
  Streams s;
  int master = -1, slave = -1;
  make_terminal(master, slave, false, columns);
  if (!typed.empty()) {
    if (::write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
      throw std::runtime_error("type-ahead not written");
    }
    pollfd waiting = {slave, POLLIN, 0};
    if (::poll(&waiting, 1, kTypedAheadMilliseconds) != 1) {
      throw std::runtime_error("type-ahead never reached the terminal");
    }
  }
  s.child[0] = s.child[1] = s.child[2] = slave;
  s.parent[0] = ::fcntl(master, F_DUPFD_CLOEXEC, 0);
  s.parent[1] = master;
  return s;
}

void close_child_ends(Streams& s) {
  for (int i = 0; i < 3; ++i) {
    if (s.child[i] < 0 || std::find(s.child, s.child + i, s.child[i]) != s.child + i) continue;
    ::close(s.child[i]);
  }
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Runs in the child: only system calls from here on.
[[noreturn]] void exec_program(const Streams& s, const Options& options, char* const* argv,
                               char* const* envp) {
  for (int fd = 0; fd < 3; ++fd) {
    if (::dup2(s.child[fd], fd) < 0) ::_exit(126);
  }
  // The program starts with the standard descriptors only, as from a shell,
  // whatever the test runner left open.
  ::close_range(3, ~0U, 0);
  if (::chdir(options.directory.c_str()) != 0) ::_exit(124);
  for (int fd : options.closed_streams) ::close(fd);
  ::signal(SIGPIPE, SIG_DFL);
  if (options.file_size_limit >= 0) {
    rlim_t bytes = static_cast<rlim_t>(options.file_size_limit);
    rlimit limit = {bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
  }
  if (options.command_prefix.empty()) {
    ::execve(argv[0], argv, envp);
  } else {
    ::execvpe(argv[0], argv, envp);
  }
  ::_exit(127);
}

}  // namespace

std::string without_leak_detection() {
  const char* options = std::getenv("ASAN_OPTIONS");
  std::string value = options != nullptr && *options != '\0' ? std::string(options) + ":" : "";
  return "ASAN_OPTIONS=" + value + "detect_leaks=0";
}

std::vector<std::string> program_environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    if (!text.starts_with("LC_") && !text.starts_with("LANG")) env.emplace_back(text);
  }
  env.emplace_back("LC_ALL=C");
  for (const std::string& entry : extra) {
    std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
    env.push_back(entry);
  }
  return env;
}

Run::Run(const Options& options) {
  if (options.directory.empty()) throw std::invalid_argument("a run needs its directory");
  ::signal(SIGPIPE, SIG_IGN);  // the program may end before it reads its input
  std::vector<std::string> env = program_environment(options.environment);
  std::vector<std::string> words = options.command_prefix;
  words.emplace_back(options.program.empty() ? std::string(PREMIERS_BIN) : options.program);
  words.insert(words.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv = pointers(words), envp = pointers(env);
  Streams s = options.all_on_terminal ? terminal_streams(options.input, options.terminal_columns)
                                      : piped_streams(options);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) exec_program(s, options, argv.data(), envp.data());
  close_child_ends(s);
  in_fd_ = s.parent[0];
  out_fd_ = s.parent[1];
  err_fd_ = s.parent[2];
  if (options.all_on_terminal) terminal_fd_ = ::fcntl(out_fd_, F_DUPFD_CLOEXEC, 0);
  ::fcntl(in_fd_, F_SETFL, O_NONBLOCK);
  if (!options.all_on_terminal) pending_ = options.input;
  input_ends_ = !options.input_stays_open && !options.all_on_terminal;
  feed();
}

Run::~Run() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  close_open(in_fd_);
  close_open(out_fd_);
  close_open(err_fd_);
  close_open(terminal_fd_);
}

void Run::feed() {
  while (in_fd_ >= 0 && !pending_.empty()) {
    ssize_t n = ::write(in_fd_, pending_.data(), pending_.size());
    if (n > 0) {
      pending_.erase(0, static_cast<size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      return;
    } else if (n < 0 && errno != EINTR) {
      // The program stopped reading and closed the pipe: the rest is not needed.
      pending_.clear();
      close_open(in_fd_);
    }
  }
  if (input_ends_ && pending_.empty()) close_open(in_fd_);
}

void Run::read_into(int& fd, std::string& sink) {
  char buf[1 << 16];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n > 0) sink.append(buf, static_cast<size_t>(n));
  // A terminal whose program has closed it reads as EIO.
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) close_open(fd);
}

bool pump(const std::vector<Run*>& runs, const std::function<bool()>& ready, milliseconds timeout) {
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
    for (Run* run : runs) {
      if (run->in_fd_ >= 0 && !run->pending_.empty()) polls.push_back({run->in_fd_, POLLOUT, 0});
    }
    auto left = std::chrono::duration_cast<milliseconds>(deadline -
                                                         std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // A few milliseconds at most, so that a `ready` that looks at files or
    // at the program's state is asked again soon.
    int wait = static_cast<int>(std::min<int64_t>(left.count(), kRecheckMilliseconds));
    if (::poll(polls.data(), polls.size(), wait) < 0 && errno != EINTR) {
      throw std::runtime_error("poll failed");
    }
    for (size_t i = 0; i < sinks.size(); ++i) {
      if (polls[i].revents != 0) Run::read_into(*sinks[i].first, *sinks[i].second);
    }
    for (Run* run : runs) run->feed();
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

bool Run::blocked_on_lock() const {
  return proc_probe::blocked_in_flock(proc_probe::process(pid_));
}

int64_t Run::proc_value(const char* file, const std::string& key) const {
  std::ifstream lines("/proc/" + std::to_string(pid_) + "/" + file);
  std::string word;
  int64_t value = 0;
  while (lines >> word) {
    if (word == key && lines >> value) return value;
  }
  return -1;
}

int64_t Run::times_woken() const { return proc_value("status", "voluntary_ctxt_switches:"); }

int64_t Run::bytes_read() const { return proc_value("io", "rchar:"); }

bool Run::terminal_modes(termios& modes) const {
  return terminal_fd_ >= 0 && ::tcgetattr(terminal_fd_, &modes) == 0;
}

void Run::type(const std::string& text) {
  pending_ += text;
  feed();
}

void Run::send(int signal_number) { ::kill(pid_, signal_number); }

void Run::close_output() { close_open(out_fd_); }

Ending Run::finish(milliseconds timeout) {
  input_ends_ = true;
  feed();
  Ending ending;
  pump(
      {this}, [] { return false; }, timeout);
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
