// Main menu [5]: the explanation text.
#pragma once

// Writes the explanation text, then three line ends, each flushed at once.
// Returns 0, like the other operations of the main menu.
int explanation();
