// Interruption and the clock (SIGALRM) that the progress line runs on. Every signal that would end
// the program (SIGINT, SIGTERM, SIGHUP when the terminal closes, SIGQUIT,
// SIGUSR1, ...) is an interruption; SIGPIPE is ignored, and a write to a
// closed standard output raises it instead. Handlers only raise flags; long
// computations call poll() at safe points, where an interruption ends the
// program with the list saved and counted (status 128 + the signal). While
// the program waits at a prompt or for the lock, nothing is pending, so a
// signal ends it at once. A write to standard output that failed otherwise
// is acted upon at the same points (OutputLost).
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

// Thrown at a safe point once a write to standard output failed for another
// reason than a reader gone (a full disk, an input-output error): whatever
// the program writes from then on is lost. `error` is the write's errno.
struct OutputLost {
  int error;
};

// Takes the failure of a write to standard output (errno `error`, the first
// one kept): the next safe point, or the next wait, throws OutputLost.
void output_lost(int error);

// Installs the handlers and keeps the terminal's modes (terminal_modes.h).
// With `on_tick`, starts a clock (SIGALRM, four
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
// an interruption ends it at once, the files being as they are, and the
// terminal's modes as the program found them (terminal_modes.h). With
// `ctrl_c_clears` (the line editor's prompt), Ctrl-C instead interrupts the
// read, for the prompt to clear its line (take_prompt_interrupt).
class Waiting {
 public:
  explicit Waiting(bool ctrl_c_clears = false);
  ~Waiting();
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;

 private:
  bool ctrl_c_clears_;
};

// True once after Ctrl-C interrupted a prompt's read.
bool take_prompt_interrupt();

}  // namespace signals
