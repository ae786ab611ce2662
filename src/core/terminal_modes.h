// The modes of the terminal the program reads from. They are kept as the
// program found them, so that every way out puts them back, an end by a
// signal included; and what is typed while the program computes is not
// echoed, so that it never mixes with the output (it is discarded at the
// next prompt). main owns the one TerminalModes of a run.
#pragma once

#include <termios.h>

class TerminalModes {
 public:
  // Keeps the modes of standard input when it is a terminal; nothing else
  // here acts before this.
  void keep();

  // Echo as the kept modes have it (`on`: before the program waits for a
  // line), or off (after it read one, while it computes).
  void echo(bool on) const;

  // Whether the terminal echoed what is typed when its modes were kept.
  bool echoes() const;

  // Puts the kept modes back. Safe in a signal handler.
  void restore() const;

 private:
  // Standard input's descriptor once its modes are kept, -1 before.
  int terminal_ = -1;
  termios kept_{};
};
