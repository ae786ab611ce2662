// The numbers that the browse queries ask for: positive whole numbers read by
// controle mode 4, asked for again while they fall outside the range the
// query accepts, and pairs asked for again while out of order (a person at
// a terminal is told why).
#pragma once

#include <cstdint>

#include "ui/console.h"

// Asks with `prompt` until the answer lies in [least, most] (least >= 1).
int64_t ask_within(console::Console& console, const char* prompt, int64_t least, int64_t most);

struct Bounds {
  int64_t low;
  int64_t high;
};

// Asks a lower then an upper limit, each at most `most`, with " \n  "
// between the two prompts, and both again until low <= high.
Bounds ask_ordered(console::Console& console, const char* low_prompt, const char* high_prompt,
                   int64_t most);
