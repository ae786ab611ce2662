// The kept modes are set once, before the signal handlers may read them, so
// that a handler may restore them while the program is anywhere.
#include "core/terminal_modes.h"

#include <unistd.h>

void TerminalModes::keep() {
  if (terminal_ < 0 && ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &kept_) == 0) {
    terminal_ = STDIN_FILENO;
  }
}

bool TerminalModes::echoes() const { return terminal_ >= 0 && (kept_.c_lflag & ECHO) != 0; }

void TerminalModes::echo(bool on) const {
  // A terminal that did not echo is left so.
  if (!echoes()) return;
  termios modes;
  if (::tcgetattr(terminal_, &modes) != 0) return;
  if (on == ((modes.c_lflag & ECHO) != 0)) return;
  modes.c_lflag = on ? modes.c_lflag | ECHO : modes.c_lflag & ~static_cast<tcflag_t>(ECHO);
  ::tcsetattr(terminal_, TCSANOW, &modes);
}

void TerminalModes::restore() const {
  if (terminal_ >= 0) ::tcsetattr(terminal_, TCSANOW, &kept_);
}
