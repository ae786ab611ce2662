// How the list's events reach the terminal.
#include "app/console_events.h"

#include "app/growth_text.h"
#include "app/list_error_text.h"
#include "app/report_text.h"

void ConsoleEvents::waiting_for_lock() {
  // One request of the user may take the lock several times (a start-up that
  // creates the files, then repairs them; a search that tests many numbers):
  // the user is told once, until the next line of input.
  if (told_wait_at_line_ == console_.lines_read()) return;
  told_wait_at_line_ = console_.lines_read();
  console::say(
      "Un autre programme calcule dans cette liste de nombres premiers : attente de la fin de "
      "son calcul.");
}

void ConsoleEvents::unit_begun(int fd, Header header) {
  console_.progress().set_list(header.count, header.last);
  console_.progress().watch_list(fd, [this, fd]() -> int64_t {
    struct stat info;
    return disk_.fstat(fd, info) == 0 ? info.st_size : -1;
  });
}

void ConsoleEvents::grew(int64_t count, int64_t last) { console_.progress().set_list(count, last); }

void ConsoleEvents::closed(int fd) { console_.progress().forget_list(fd); }

void ConsoleEvents::growth_began(int64_t start, int64_t target, bool by_rank) {
  growth_.emplace(console_.progress(), start, target, by_rank);
}

void ConsoleEvents::growth_ended() { growth_.reset(); }

void ConsoleEvents::growth_planned(int64_t bytes, double seconds) {
  // Where the progress line is shown: standard error is a terminal.
  if (!progress::enabled() || !growth_worth_telling(bytes, seconds)) return;
  // After what was printed, on a line of its own.
  console_.out().flush();
  console_.progress().activity();
  console::say(growth_notice(bytes, seconds));
}

void ConsoleEvents::growth_refused(const ListError& error) {
  console_.out().flush();
  console_.progress().activity();
  console::say(ending_for(error).sentence);
}

void ConsoleEvents::repaired(const Repair& repair) { console::say(repair_sentence(repair)); }

void ConsoleEvents::healed(const Healing& healing) {
  console::say(healing_sentence(healing) + ".");
}

void ConsoleEvents::unsaved(const ListError& error) { console::say(ending_for(error).sentence); }

void ConsoleEvents::failed_on_the_way_out(const ListError& error) { failure_ = error; }
