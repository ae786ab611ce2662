// Main menu [5]: the explanation text, which tells the user what the program
// computes, which files it keeps and how to recover them after an interruption.
#pragma once

#include "ui/console.h"

// Writes the explanation text, then three line ends, each flushed at once.
void explanation(console::Writer& out);
