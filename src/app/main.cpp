// The program's entry: make sure the standard descriptors are open, install
// the signal handlers, make sure the list files exist and agree, load their
// header into np and Npremnp, and hand over to the main menu. Every way the
// program ends arrives here as a ProgramEnd, after the list files on the way
// have saved themselves; main says its sentence and returns its status.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "app/menu.h"
#include "app/standard_streams.h"
#include "base/console.h"
#include "base/program_end.h"
#include "base/progress.h"
#include "base/signals.h"
#include "primelist/startup.h"

namespace {

// Writes `sentence` and a line feed on standard error, as far as it can.
void say(std::string sentence) {
  if (sentence.empty()) return;
  sentence += '\n';
  const char* data = sentence.data();
  size_t size = sentence.size();
  while (size > 0) {
    ssize_t n = ::write(STDERR_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // standard error is gone: the status still tells
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Loads the list and runs the menu until the program ends.
[[noreturn]] void run() {
  // Before any file is opened: a list file must never get the number of a
  // standard stream.
  if (!open_closed_standard_streams()) {
    end_program(kExitFiles,
                "Un des descripteurs standard est ferme et /dev/null ne peut pas etre ouvert a "
                "sa place : le programme s'arrete sans toucher aux fichiers de la liste.");
  }
  signals::install();
  adopt_header(prepare_list_files());
  run_main_menu();
}

}  // namespace

int main() {
  ProgramEnd end;
  try {
    run();
  } catch (ProgramEnd& caught) {
    end = std::move(caught);
  }
  console::out().flush();
  progress::activity();
  say(end.sentence);
  // A list that failed to save itself on the way out has the last word.
  if (std::optional<ProgramEnd> deferred = take_deferred_end()) {
    say(deferred->sentence);
    return deferred->status;
  }
  return end.status;
}
