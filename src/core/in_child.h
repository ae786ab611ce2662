// Work that reaches no safe point (one long library call) runs in a child
// process, so that an interruption is still acted on within a tick: the
// parent waits for the child's answer at safe points and ends the child on
// every way out, the program's end included.
#pragma once

#include <functional>
#include <optional>
#include <string>

// What a child process gave.
struct ChildAnswer {
  // The text of `work`; nullopt when the child failed to give it (an exit
  // of its own choosing, a crash, no memory, killed).
  std::optional<std::string> text;
  // Its exit status, or -1 when a signal ended it.
  int status = -1;
};

// Runs `work` in a child process. While it waits, the parent polls for
// interruptions (signals::poll), so a Ctrl-C or a signal ends the wait as
// it ends any computation, and the child is killed before the wait is left.
ChildAnswer run_in_child(const std::function<std::string()>& work);
