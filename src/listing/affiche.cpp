// The menu loop of affiche: the menu, the choice, and the query it runs. The
// list is read through one read-only stream held for the whole sub-menu; each
// query goes to where it starts reading.
#include "listing/affiche.h"

#include <cstring>

#include "listing/browse_menu.h"
#include "listing/browse_queries.h"
#include "primelist/list_file.h"
#include "ui/controle.h"

namespace {

using Query = void (*)(console::Console&, ListFile&, Header);

// The query of each choice; [0] returns to premier.
constexpr Query kQueries[] = {
    nullptr,             // [0]
    show_by_rank,        // [1] one prime by its rank
    show_largest_below,  // [2] the largest prime not above a bound
    show_rank_range,     // [3] the primes between two ranks
    show_value_range,    // [4] the primes between two values
    show_runs,           // [5] runs of consecutive primes with a fixed difference
};

}  // namespace

void affiche(console::Console& console, Header recorded, const ListStore& store) {
  ListFile list(ListFile::Mode::read_only, store);
  for (;;) {
    print_browse_menu(console.out(), recorded.count, recorded.last);
    int choix2 = ask_choice(console, Mode::browse_menu, kBrowseChoicePrompt);
    if (choix2 == 0) return;
    kQueries[choix2](console, list, recorded);
  }
}
