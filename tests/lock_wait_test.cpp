// The sentence a program writes when another one holds the list's lock: said
// once per wait, where a wait is all the time one request of the user (one
// line of input) is held up, however many times its work takes the lock. A
// forked child plays the waiting program with the list code itself; the test
// holds the lock each time the child takes it, so that every take waits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "app/console_events.h"
#include "expected_texts.h"
#include "primelist/list_file.h"
#include "primelist/unit.h"
#include "proc_probe.h"
#include "temp_dir.h"
#include "ui/console.h"

namespace {

// Waits until the child is blocked in flock(); false, with its exit status in
// `status`, when it ended instead.
bool child_blocks(pid_t child, int& status) {
  while (!proc_probe::blocked_in_flock(proc_probe::process(child))) {
    if (::waitpid(child, &status, WNOHANG) == child) return false;
    ::usleep(1000);
  }
  return true;
}

// Writes or reads one byte of a handshake.
void signal_to(int fd) { ASSERT_EQ(::write(fd, "x", 1), 1); }
void await(int fd) {
  char byte;
  ASSERT_EQ(::read(fd, &byte, 1), 1);
}

// The child: takes the lock `takes` times, releasing it in between, and
// reads a line of input before each take after the first when
// `line_between`. It waits for `go` before each take and reports on `done`
// after each release.
[[noreturn]] void child_takes(const ScopedTempDir& dir, int takes, bool line_between, int go,
                              int done) {
  std::string out;
  console::Console console;
  console.redirect("line\nline\nline\n", &out);
  ConsoleEvents events(console);  // the program's own, which say when it waits
  ListFile list(ListFile::Mode::read_only, dir.store(events));
  for (int take = 0; take < takes; ++take) {
    char byte;
    if (::read(go, &byte, 1) != 1) ::_exit(3);
    std::string line;
    if (take > 0 && line_between) console.read_line(line);
    { Unit unit(list); }  // takes the lock, then releases it
    if (::write(done, "x", 1) != 1) ::_exit(4);
  }
  ::_exit(0);
}

// Runs the child with the lock held by this test at each of its takes, so
// that every take waits. Returns what the child wrote on standard error.
std::string told_while_waiting(int takes, bool line_between) {
  ScopedTempDir dir;  // the child's list files' directory too
  dir.write("liste1.txt", "2 3 ");
  dir.write("NN1.txt", "2 3");
  int held = ::open(dir.file("liste1.txt").c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(::flock(held, LOCK_EX), 0);
  int err[2], go[2], done[2];
  EXPECT_EQ(::pipe(err), 0);
  EXPECT_EQ(::pipe(go), 0);
  EXPECT_EQ(::pipe(done), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(err[1], STDERR_FILENO);
    child_takes(dir, takes, line_between, go[0], done[1]);
  }
  ::close(err[1]);
  int status = 0;
  bool waited = true;
  for (int take = 0; take < takes && waited; ++take) {
    signal_to(go[1]);
    waited = child_blocks(child, status);
    ::flock(held, LOCK_UN);
    if (waited) await(done[0]);
    ::flock(held, LOCK_EX);
  }
  if (waited) ::waitpid(child, &status, 0);
  EXPECT_TRUE(waited) << "the child ended before it waited for the lock";
  EXPECT_EQ(status, 0);
  std::string said;
  char buf[4096];
  for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) {
    said.append(buf, static_cast<size_t>(n));
  }
  for (int fd : {err[0], go[0], go[1], done[0], done[1], held}) ::close(fd);
  return said;
}

TEST(LockWait, OneRequestHeldUpSeveralTimesIsToldOnce) {
  EXPECT_EQ(told_while_waiting(3, false), texts::kLockWaitLine);
}

TEST(LockWait, EachRequestThatWaitsIsToldAgain) {
  EXPECT_EQ(told_while_waiting(3, true),
            texts::kLockWaitLine + texts::kLockWaitLine + texts::kLockWaitLine);
}

}  // namespace
