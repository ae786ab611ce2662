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
#include <functional>
#include <utility>

#include "core/terminal_modes.h"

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

// What the handlers and the safe points act upon besides the signal flags.
// main keeps the one of a run and hands it to install(); its members are
// read and set here only.
struct SafePoints {
  // `tick`: what a clock tick runs at the next safe point (the progress
  // line); without it, no clock.
  explicit SafePoints(TerminalModes& terminal, std::function<void()> tick = {})
      : modes(terminal), on_tick(std::move(tick)) {}
  // The handlers and the safe points forget it.
  ~SafePoints();
  SafePoints(const SafePoints&) = delete;
  SafePoints& operator=(const SafePoints&) = delete;

  TerminalModes& modes;  // put back by an end while waiting
  std::function<void()> on_tick;
  int output_error = 0;         // the errno of the first failed write to standard output
  bool ctrl_c_cancels = false;  // a Cancellable for a person at a terminal lives
};

// Keeps the terminal's modes (terminal_modes.h) and installs the handlers,
// which act upon `points` from then on. With an on_tick, starts a clock
// (SIGALRM, four times a second) whose ticks run it at the next safe point.
// A write beyond the file size limit then fails instead of killing the
// program, so that the failure can be reported.
void install(SafePoints& points);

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
