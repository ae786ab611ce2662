// The menu text of affiche, printed in full before every choice, and the
// prompt of the choice. Kept apart from the loop because it is long.
#pragma once

#include <cstdint>

#include "ui/console.h"

// The prompt of the choice, read by controle mode 8.
inline constexpr const char* kBrowseChoicePrompt = "\n \n \n \t Quel est votre choix ? : ";

// The menu for `count` recorded primes whose last is `last`.
void print_browse_menu(console::Writer& out, int64_t count, int64_t last);
