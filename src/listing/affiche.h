// affiche, the browsing sub-menu that premier opens with [*]: five queries
// over the primes already recorded in liste1.txt. It never computes a prime.
#pragma once

#include "primelist/header.h"
#include "primelist/list_store.h"
#include "ui/console.h"

// Runs the sub-menu over the primes that `recorded` counts, as premier last
// saw the header, until the user chooses [0].
void affiche(console::Console& console, Header recorded, const ListStore& store);
