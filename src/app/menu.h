// The main menu loop: shows the menu, reads a choice and runs the operation
// attached to it, until the user chooses [0].
#pragma once

#include "app/console_events.h"
#include "app/options.h"

// Runs the main menu with the command line's settings, the list reporting
// to `events`; [0] ends the program with status 1.
[[noreturn]] void run_main_menu(const Settings& settings, ConsoleEvents& events);
