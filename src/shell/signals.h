// Interruption (SIGINT, SIGTERM) and the progress clock (SIGALRM). Handlers
// only raise flags; long computations call poll() at safe points, where an
// interruption ends the program with the list saved and counted. While the
// program waits at a prompt or for the lock, nothing is pending, so a signal
// ends it at once.
#pragma once

#include <csignal>

namespace signals {

// Installs the handlers; starts the progress clock when standard error is a
// terminal. A write beyond the file size limit then fails instead of
// killing the program, so that the failure can be reported.
void install();

// Nonzero when an interruption or a clock tick waits to be handled.
extern volatile std::sig_atomic_t g_pending;

void handle_pending();

// Called by long computations at safe points: cheap when nothing waits.
inline void poll() {
  if (g_pending) handle_pending();
}

// While one of these lives, the program only waits (a prompt, the lock), so
// an interruption ends it at once, the files being as they are.
class Waiting {
 public:
  Waiting();
  ~Waiting();
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;
};

}  // namespace signals
