// liste, choice [3] of the main menu: the primes between two bounds, counted
// or listed without their ranks.
#pragma once

#include "primelist/list_store.h"
#include "ui/console.h"

// Asks for the bounds (again while they are out of order) and whether to
// show the primes or only their number, scans the range and prints the count.
void liste(console::Console& console, const ListStore& store);
