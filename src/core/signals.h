// Interruption and the clock (SIGALRM) that the progress line runs on. Every signal that would end
// the program (SIGINT, SIGTERM, SIGHUP when the terminal closes, SIGQUIT,
// SIGUSR1, ...) is an interruption; SIGPIPE is ignored, and a write to a
// closed standard output raises it instead. Handlers only raise flags; long
// computations call poll() at safe points, where an interruption ends the
// program with the list saved and counted (status 128 + the signal). While
// the program waits at a prompt or for the lock, nothing is pending, so a
// signal ends it at once.
#pragma once

#include <csignal>

namespace signals {

// Thrown at a safe point for Ctrl-C (SIGINT) while a Cancellable made with
// `ctrl_c_cancels` lives (a person types at a terminal): the computation
// stops, its appended primes saved and counted as on every way out, and
// whoever made the Cancellable catches it. Otherwise Ctrl-C ends the
// program.
struct Cancelled {};

class Cancellable {
 public:
  explicit Cancellable(bool ctrl_c_cancels);
  ~Cancellable();
  Cancellable(const Cancellable&) = delete;
  Cancellable& operator=(const Cancellable&) = delete;
};

// Installs the handlers. With `on_tick`, starts a clock (SIGALRM, four
// times a second) whose ticks run it at the next safe point: the progress
// line. A write beyond the file size limit then fails instead of killing
// the program, so that the failure can be reported.
void install(void (*on_tick)() = nullptr);

// Nonzero when an interruption or a clock tick waits to be handled.
extern volatile std::sig_atomic_t g_pending;

void handle_pending();

// Takes `signal_number` as if it had arrived (the first one is kept).
void raise(int signal_number);

// Called by long computations at safe points: cheap when nothing waits.
inline void poll() {
  if (g_pending) handle_pending();
}

// While one of these lives, the program only waits (a prompt, the lock), so
// an interruption ends it at once, the files being as they are. A line
// editor changes the modes of the terminal it reads: with `terminal`, the
// modes that descriptor has now are put back before such an end.
class Waiting {
 public:
  explicit Waiting(int terminal = -1);
  ~Waiting();
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;
};

}  // namespace signals
