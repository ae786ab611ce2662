// The main menu loop: shows the menu, reads a choice and runs the operation
// attached to it, until the user chooses [0].
#pragma once

#include "app/console_events.h"
#include "app/options.h"
#include "primelist/list_store.h"
#include "ui/console.h"

// Runs the main menu on `console` with the command line's settings on the list `store`,
// whose events are `events`; [0] ends the program with status 1.
[[noreturn]] void run_main_menu(console::Console& console, const Settings& settings,
                                const ListStore& store, ConsoleEvents& events);
