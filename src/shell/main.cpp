// The program's entry: make sure the standard descriptors are open, install
// the signal handlers, make sure the list files exist and agree, load their
// header into np and Npremnp, and hand over to the main menu.
#include "primelist/startup.h"
#include "shell/exit.h"
#include "shell/globals.h"
#include "shell/menu.h"
#include "shell/signals.h"
#include "shell/standard_streams.h"

int main() {
  // Before any file is opened: a list file must never get the number of a
  // standard stream.
  if (!open_closed_standard_streams()) {
    fatal(kExitFiles,
          "Un des descripteurs standard est ferme et /dev/null ne peut pas etre ouvert a sa "
          "place : le programme s'arrete sans toucher aux fichiers de la liste.");
  }
  signals::install();
  Header header = prepare_list_files();
  np = header.count;
  Npremnp = header.last;
  run_main_menu();
}
