// The program's entry: install the signal handlers, make sure the list files
// exist and agree, load their header into np and Npremnp, and hand over to the
// main menu.
#include "primelist/startup.h"
#include "shell/globals.h"
#include "shell/menu.h"
#include "shell/signals.h"

int main() {
  signals::install();
  Header header = prepare_list_files();
  np = header.count;
  Npremnp = header.last;
  run_main_menu();
}
