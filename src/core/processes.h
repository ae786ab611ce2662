// What work in a child process asks of the system to start its child, wait
// for it and end it, behind a seam: SystemProcesses makes the real calls; a
// test may pass one that refuses a pipe or a process, or interrupts a wait.
#pragma once

#include <sys/types.h>

class Processes {
 public:
  virtual ~Processes() = default;

  // The system calls of the same names: -1 at a failure, with errno set.
  // pipe() makes a pipe closed on exec (pipe2 with O_CLOEXEC).
  virtual int pipe(int ends[2]) const = 0;
  virtual pid_t fork() const = 0;
  virtual pid_t waitpid(pid_t pid, int& status) const = 0;
  virtual int kill(pid_t pid, int signal) const = 0;
};

// The real calls.
class SystemProcesses : public Processes {
 public:
  int pipe(int ends[2]) const override;
  pid_t fork() const override;
  pid_t waitpid(pid_t pid, int& status) const override;
  int kill(pid_t pid, int signal) const override;
};

// The program's processes: the real ones.
const Processes& system_processes();
