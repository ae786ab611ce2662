// premier, main-menu choice [2]: lists primes with their ranks, growing the
// list on demand, and opens the browsing sub-menu affiche with [*].
#pragma once

#include "primelist/list_store.h"
#include "ui/console.h"

// Runs the listing dialogue on `console` until the user ends it with [0] or "=0". The
// list reports to the store's events.
void premier(console::Console& console, const ListStore& store);
