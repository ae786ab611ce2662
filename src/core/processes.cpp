/*
 * Passes each call straight to the system, so errno and a wait cut short by EINTR are left to the
 * caller.
 */
#include "core/processes.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

int SystemProcesses::pipe(int ends[2]) const { return ::pipe2(ends, O_CLOEXEC); }

pid_t SystemProcesses::fork() const { return ::fork(); }

pid_t SystemProcesses::waitpid(pid_t pid, int& status) const { return ::waitpid(pid, &status, 0); }

int SystemProcesses::kill(pid_t pid, int signal) const { return ::kill(pid, signal); }

const Processes& system_processes() {
  // Built once, at the first call, even with several threads.
  static const SystemProcesses processes;
  return processes;
}
