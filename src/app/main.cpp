// The program's entry: answer the command line's options, if any, before
// anything else; otherwise make sure the standard descriptors are open, go
// to the directory of -C, install the signal handlers, make sure the list
// files exist and agree, and hand over to the command or the main menu. Every way the program ends
// arrives here, as a ProgramEnd, a ListError of the list store, a ChildFailure of a child process
// or the loss of standard output, after the list files on the way have saved themselves; main
// says its sentence and returns its status.
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <new>
#include <string>
#include <string_view>

#include "app/child_failure_text.h"
#include "app/console_events.h"
#include "app/list_error_text.h"
#include "app/memory_room.h"
#include "app/menu.h"
#include "app/options.h"
#include "app/report_text.h"
#include "app/scratch_failure_text.h"
#include "app/standard_streams.h"
#include "core/program_end.h"
#include "core/signals.h"
#include "primelist/startup.h"
#include "primelist/verification.h"
#include "ui/console.h"
#include "ui/progress.h"

namespace {

// Writes `text` on descriptor `fd`, as far as it can; false when it could
// not write it all.
bool write_text(int fd, std::string_view text) {
  const char* data = text.data();
  size_t size = text.size();
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // the stream is gone: the status still tells
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Why the directory of -C cannot be entered.
std::string directory_clause(int error) {
  if (error == ENOENT) return "il n'existe pas";
  if (error == ENOTDIR) return "ce n'est pas un repertoire";
  return errno_clause(error);
}

// What a run owns for the terminal and the signals: the console (with the
// progress line and the terminal's modes), the list's events shown on it,
// and what the safe points act upon, the progress line's clock included
// when standard error is a terminal.
struct Session {
  console::Console console;
  ConsoleEvents events{console};  // outlives every list file, which reports to it
  signals::SafePoints points{console.modes(), clock()};

  // What the clock's ticks run: the progress line, where it is shown.
  std::function<void()> clock() {
    if (!progress::enabled()) return {};
    return [this] { console.progress().tick(); };
  }
};

// Writes `sentence` and a line feed on standard error; nothing when empty.
void say(const std::string& sentence) {
  if (!sentence.empty()) console::say(sentence);
}

// What every run does before it touches the list files.
void prepare_process(const CommandLine& line, Session& session) {
  // Before any file is opened: a list file must never get the number of a
  // standard stream.
  if (!open_closed_standard_streams()) {
    end_program(kExitFiles,
                "Un des descripteurs standard est ferme et /dev/null ne peut pas etre ouvert a "
                "sa place : le programme s'arrete sans toucher aux fichiers de la liste.");
  }
  if (line.directory && ::chdir(line.directory->c_str()) != 0) {
    end_program(kExitFiles, "Le repertoire \"" + *line.directory +
                                "\" de -C n'est pas accessible (" + directory_clause(errno) +
                                ") : le programme s'arrete sans rien calculer.");
  }
  signals::install(session.points);
}

// The end of a run whose standard output could not be written (`error`):
// the answer of a command, or the menus' dialogue.
ProgramEnd output_lost(int error, bool menus) {
  const std::string clause = std::string(" (") + errno_clause(error) + ")";
  if (!menus) {
    return {kExitFiles, "La reponse n'a pas pu etre ecrite sur la sortie standard" + clause +
                            " ; les nombres premiers calcules restent dans la liste."};
  }
  return {kExitFiles, "Les menus ne peuvent plus etre ecrits sur la sortie standard" + clause +
                          " : le programme s'arrete, les nombres premiers deja calcules restent "
                          "dans la liste ; ecrivez la sortie ailleurs ou liberez de la place, "
                          "puis relancez le programme."};
}

// Ends a run that answered with `status`, once its answer is out: a reader
// that has gone ends it as SIGPIPE would, quietly, and an answer that could
// not be written is a failure.
[[noreturn]] void end_answered(console::Console& console, int status) {
  console.out().flush();
  signals::poll();
  if (const int error = console.output_error()) throw output_lost(error, false);
  end_program(status);
}

// Loads the list and runs the menu until the program ends.
[[noreturn]] void run(const CommandLine& line, Session& session) {
  // As for a command: a dialogue nobody can read is not begun.
  if (standard_output_closed()) {
    end_program(kExitFiles,
                "La sortie standard est fermee : les menus ne pourraient pas etre ecrits, le "
                "programme s'arrete sans rien calculer.");
  }
  prepare_process(line, session);
  ListStore store(session.events);
  prepare_list_files(store);
  run_main_menu(session.console, line.settings, store, session.events);
}

// Answers the command: with --etendre once the list files exist and agree;
// without, on the directory as it is, where nothing is created.
[[noreturn]] void answer(const CommandLine& line, Session& session) {
  if (standard_output_closed()) {
    end_program(kExitFiles,
                "La sortie standard est fermee : la reponse ne pourrait pas etre ecrite, le "
                "programme s'arrete sans rien calculer.");
  }
  prepare_process(line, session);
  ListStore store(session.events);
  if (line.extend) prepare_list_files(store);
  end_answered(session.console, (*line.command)(session.console, store));
}

// Checks the whole list and reports: status 0 when it is sound or healed.
[[noreturn]] void verify(const CommandLine& line, Session& session) {
  prepare_process(line, session);
  ListStore store(session.events);
  session.console.out() << verification_report(verify_list(store)) << "\n";
  end_answered(session.console, 0);
}

// Runs before every other initialisation of the binary, the libraries
// linked into it included (primecount's tables), which would abort at a want
// of memory: a process started with too little memory ends here with the
// sentence, nothing allocated for it.
[[gnu::constructor(101)]] void end_without_room() {
  if (room_to_report_memory()) return;
  if (write_text(STDERR_FILENO, kNoMemory)) write_text(STDERR_FILENO, "\n");
  ::_exit(kExitFiles);
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = read_command_line(argc, argv);
  if (const std::optional<OptionAnswer>& answer = line.answer) {
    // The help or the version lost on the way (a full disk, a closed
    // stream) is a failure, as with any command that prints one.
    if (!write_text(STDOUT_FILENO, answer->out)) return kExitQuit;
    write_text(STDERR_FILENO, answer->err);
    return answer->status;
  }
  Session session;
  console::Console& console = session.console;
  ProgramEnd end;
  try {
    if (line.verify) verify(line, session);
    if (line.command) answer(line, session);
    run(line, session);
  } catch (ProgramEnd& caught) {
    end = std::move(caught);
  } catch (const ListError& error) {
    end = ending_for(error);
  } catch (const ChildFailure& failure) {
    end = ending_for(failure);
  } catch (const ScratchFailure& failure) {
    end = ending_for(failure);
  } catch (const signals::OutputLost& lost) {
    // The list files saved themselves on the way here.
    end = output_lost(lost.error, !line.command && !line.verify);
  } catch (const std::bad_alloc&) {
    // The list files saved themselves on the way here, as on every way out.
    end = {kExitFiles, kNoMemory};
  }
  console.out().flush();
  // A dialogue that ended as usual, its last words lost, ended in failure.
  const int output_error = console.output_error();
  if (end.status == kExitQuit && output_error != 0 && output_error != EPIPE && !line.command &&
      !line.verify) {
    end = output_lost(output_error, true);
  }
  console.progress().activity();
  console.modes().restore();
  say(end.sentence);
  // A list that failed to save itself on the way out has the last word.
  if (std::optional<ListError> failure = session.events.take_failure()) {
    const ProgramEnd last = ending_for(*failure);
    say(last.sentence);
    return last.status;
  }
  return end.status;
}
