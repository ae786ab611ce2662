// The line editor over GNU readline. The program keeps its own signal
// handlers: readline is told not to install any but the one for a resized
// window, which it only uses while it reads. Ctrl-C interrupts its read
// (signals::Waiting), and readline's signal hook clears the line.
#include "ui/line_editor.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
// readline.h needs FILE from <cstdio> first.
#include <readline/history.h>
#include <readline/readline.h>

#include "core/signals.h"

namespace line_editor {
namespace {

// The lines Up can recall; a bound keeps the memory small whatever is typed.
constexpr int kHistoryLines = 100;

// Whether readline echoes what is typed: it read that from the terminal's
// modes when the line began, after the console set the echo as the program
// found it.
bool readline_echoes() {
  const int echoing = rl_tty_set_echoing(1);
  rl_tty_set_echoing(echoing);
  return echoing != 0;
}

// Called by readline when a signal interrupted its read: after Ctrl-C, the
// line typed so far is dropped and the prompt asked again on a fresh line,
// as in a shell.
int on_signal_event() {
  if (!signals::take_prompt_interrupt()) return 0;
  rl_echo_signal_char(SIGINT);
  rl_free_line_state();
  rl_replace_line("", 1);
  rl_crlf();
  if (readline_echoes()) {
    rl_on_new_line();
    rl_redisplay();
  } else {
    // On a terminal that does not echo, readline shows no line, but for
    // its prompt when it begins.
    std::fputs(rl_prompt, rl_outstream);
    std::fflush(rl_outstream);
  }
  return 0;
}

void set_up() {
  rl_readline_name = "premiers";  // for the conditionals of ~/.inputrc
  rl_catch_signals = 0;
  rl_catch_sigwinch = 1;
  rl_inhibit_completion = 1;  // Tab is only a character: there is nothing to complete
  rl_signal_event_hook = on_signal_event;
  rl_initialize();
  // Neither sends the terminal an escape sequence of its own, so that the
  // bytes written around a prompt stay the program's; a paste of several
  // lines then gives one answer per line, as typing them would.
  rl_variable_bind("enable-bracketed-paste", "off");
  rl_variable_bind("enable-meta-key", "off");
  using_history();
  stifle_history(kHistoryLines);
}

// Adds `line` to the history unless it is empty or repeats the last entry.
void remember(const std::string& line) {
  if (line.empty()) return;
  HIST_ENTRY* last = history_get(history_base + history_length - 1);
  if (last != nullptr && line == last->line) return;
  add_history(line.c_str());
}

}  // namespace

bool enabled() {
  static const bool on = ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
  return on;
}

bool Editor::read(std::string_view prompt, std::string& line) {
  if (!set_up_) set_up();
  set_up_ = true;
  const std::string shown(prompt);
  char* text = readline(shown.c_str());
  if (text == nullptr) return false;
  line.assign(text);
  std::free(text);
  remember(line);
  return true;
}

}  // namespace line_editor
