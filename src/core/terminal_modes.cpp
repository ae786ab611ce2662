// The kept modes live in a signal-safe form: a handler may restore them while
// the program is anywhere.
#include "core/terminal_modes.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace terminal_modes {
namespace {

// Standard input's descriptor once its modes are kept, -1 before.
volatile std::sig_atomic_t g_terminal = -1;
termios g_kept;

}  // namespace

void keep() {
  if (g_terminal < 0 && ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &g_kept) == 0) {
    g_terminal = STDIN_FILENO;
  }
}

bool echoes() { return g_terminal >= 0 && (g_kept.c_lflag & ECHO) != 0; }

void echo(bool on) {
  // A terminal that did not echo is left so.
  if (!echoes()) return;
  termios modes;
  if (::tcgetattr(g_terminal, &modes) != 0) return;
  if (on == ((modes.c_lflag & ECHO) != 0)) return;
  modes.c_lflag = on ? modes.c_lflag | ECHO : modes.c_lflag & ~static_cast<tcflag_t>(ECHO);
  ::tcsetattr(g_terminal, TCSANOW, &modes);
}

void restore() {
  if (g_terminal >= 0) ::tcsetattr(g_terminal, TCSANOW, &g_kept);
}

}  // namespace terminal_modes
