// What /proc tells of a process or a thread, for the tests that wait until
// a program (or a thread of this one) is blocked on the list's lock.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>

#include <fstream>
#include <string>

namespace proc_probe {

// True when the task whose /proc directory is `task` ("/proc/1234",
// "/proc/self/task/1235") is blocked in flock().
inline bool blocked_in_flock(const std::string& task) {
  std::ifstream syscall(task + "/syscall");
  long number = -1;
  return static_cast<bool>(syscall >> number) && number == SYS_flock;
}

inline std::string process(pid_t pid) { return "/proc/" + std::to_string(pid); }
inline std::string own_thread(pid_t tid) { return "/proc/self/task/" + std::to_string(tid); }

}  // namespace proc_probe
