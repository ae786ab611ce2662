// Line editing at a terminal: when both standard input and standard output
// are terminals, lines are read through GNU readline, so that the arrows,
// Home/End and Ctrl-A/E edit the line and Up/Down recall the earlier lines
// of this run. The history lives in memory only; nothing is written to disk.
#pragma once

#include <string>
#include <string_view>

namespace line_editor {

// True when standard input and standard output are both terminals (decided
// once). Otherwise the library is never called.
bool enabled();

// The library set up at the first read of a run: the console keeps one.
class Editor {
 public:
  // Shows `prompt` (one line: the caller has written what comes before its
  // last line break) and reads one edited line into `line`. False at the
  // end of the input (Ctrl-D on an empty line). Ctrl-C drops what was typed
  // and shows the prompt again on a fresh line.
  bool read(std::string_view prompt, std::string& line);

 private:
  bool set_up_ = false;
};

}  // namespace line_editor
