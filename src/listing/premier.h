// premier, main-menu choice [2]: lists primes with their ranks, growing the
// list on demand, and opens the browsing sub-menu affiche with [*].
#pragma once

#include "primelist/list_events.h"

// Runs the listing dialogue until the user ends it with [0] or "=0". The
// list reports to `events`.
void premier(ListEvents& events = quiet_events());
