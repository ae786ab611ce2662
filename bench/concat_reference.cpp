// Reference for the concatenation benchmark: the range search of the
// concatenation menu with a walk over the list for every piece, as every
// piece was tested before the pieces that cannot extend the list got their
// verdicts in machine words. Runs on the list files of the current directory
// (made as start-up makes them when missing). argv[1] is the menu choice, 2
// or 3; the bounds and the display choice come from standard input.
#include <cstdlib>

#include "concat/n_concat.h"
#include "primelist/header.h"
#include "primelist/list_error.h"
#include "primelist/startup.h"
#include "primelist/walk_end.h"
#include "ui/console.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  console::Console console;
  try {
    ListStore store;
    prepare_list_files(store);
    Nconcat(console, std::atoi(argv[1]) == 3, kDefaultCeiling, store,
            PieceTesting::walk_every_piece);
  } catch (const ListError&) {
    return 3;
  }
  console.out().flush();
  return 0;
}
