// Signal handlers and the safe points where their flags are acted upon.
#include "core/signals.h"

#include <sys/time.h>
#include <unistd.h>

#include <atomic>

#include "core/program_end.h"

namespace signals {

volatile std::sig_atomic_t g_pending = 0;

namespace {

volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_tick = 0;
volatile std::sig_atomic_t g_waiting = 0;
// While the program waits at a prompt of the line editor, Ctrl-C only
// raises this: the prompt clears its line.
volatile std::sig_atomic_t g_ctrl_c_clears = 0;
volatile std::sig_atomic_t g_prompt_interrupted = 0;
// What install() was given, for the handlers (the terminal's modes to put
// back) and the safe points; null before and after.
std::atomic<SafePoints*> g_points = nullptr;
static_assert(std::atomic<SafePoints*>::is_always_lock_free);

constexpr int kTickMicroseconds = 250000;

// The signals whose default action ends the process, but for the faults
// (SIGSEGV, SIGBUS, ...) that only a bug raises, SIGKILL that nothing can
// catch, and SIGALRM, which drives the progress clock; the real-time signals
// are added in install().
constexpr int kInterruptions[] = {SIGHUP,    SIGINT,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGTERM,
                                  SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};

extern "C" void on_interrupt(int signal_number) {
  if (g_waiting && signal_number == SIGINT && g_ctrl_c_clears) {
    g_prompt_interrupted = 1;
    return;
  }
  if (g_waiting) {
    if (const SafePoints* points = g_points.load()) points->modes.restore();
    _exit(128 + signal_number);
  }
  if (g_signal == 0) g_signal = signal_number;
  g_pending = 1;
}

extern "C" void on_tick(int) {
  g_tick = 1;
  g_pending = 1;
}

// `restart`: a system call that the signal interrupts goes on; otherwise it
// fails with EINTR.
void set_handler(int signal_number, void (*handler)(int), bool restart = true) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = restart ? SA_RESTART : 0;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

SafePoints::~SafePoints() {
  SafePoints* self = this;
  g_points.compare_exchange_strong(self, nullptr);
}

void install(SafePoints& points) {
  points.modes.keep();
  for (int signal_number : kInterruptions) set_handler(signal_number, on_interrupt);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    set_handler(signal_number, on_interrupt);
  }
  // A write beyond the file size limit or into a closed pipe fails instead,
  // so that the failure is handled where it happens.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  g_points.store(&points);
  if (!points.on_tick) {
    set_handler(SIGALRM, on_interrupt);
  } else {
    set_handler(SIGALRM, on_tick);
    itimerval clock = {{0, kTickMicroseconds}, {0, kTickMicroseconds}};
    setitimer(ITIMER_REAL, &clock, nullptr);
  }
}

void handle_pending() {
  g_pending = 0;
  SafePoints* points = g_points.load();
  if (g_signal == SIGINT && points != nullptr && points->ctrl_c_cancels) {
    g_signal = 0;
    throw Cancelled{};
  }
  if (g_signal) end_program(128 + g_signal);
  if (points != nullptr && points->output_error) throw OutputLost{points->output_error};
  if (g_tick) {
    g_tick = 0;
    if (points != nullptr && points->on_tick) points->on_tick();
  }
}

void raise(int signal_number) {
  if (g_signal == 0) g_signal = signal_number;
  g_pending = 1;
}

void output_lost(int error) {
  SafePoints* points = g_points.load();
  if (points == nullptr) return;  // nothing installed acts upon it
  if (points->output_error == 0) points->output_error = error;
  g_pending = 1;
}

Cancellable::Cancellable(bool ctrl_c_cancels) {
  if (SafePoints* points = g_points.load()) points->ctrl_c_cancels = ctrl_c_cancels;
}

Cancellable::~Cancellable() {
  if (SafePoints* points = g_points.load()) points->ctrl_c_cancels = false;
}

Waiting::Waiting(bool ctrl_c_clears) : ctrl_c_clears_(ctrl_c_clears) {
  g_waiting = 1;
  if (g_signal) {
    g_waiting = 0;
    end_program(128 + g_signal);
  }
  if (const SafePoints* points = g_points.load(); points != nullptr && points->output_error) {
    g_waiting = 0;
    throw OutputLost{points->output_error};
  }
  if (ctrl_c_clears_) {
    g_prompt_interrupted = 0;
    g_ctrl_c_clears = 1;
    // The line editor's read must return to it, not go on.
    set_handler(SIGINT, on_interrupt, false);
  }
}

Waiting::~Waiting() {
  g_waiting = 0;
  if (ctrl_c_clears_) {
    g_ctrl_c_clears = 0;
    set_handler(SIGINT, on_interrupt);
  }
}

bool take_prompt_interrupt() {
  if (!g_prompt_interrupted) return false;
  g_prompt_interrupted = 0;
  return true;
}

}  // namespace signals
