// Reading the limits of the browse queries.
#include "listing/browse_ask.h"

#include "ui/controle.h"

// The range must not be empty: with `most` below `least`, no answer could end the loop.
int64_t ask_within(console::Console& console, const char* prompt, int64_t least, int64_t most) {
  for (;;) {
    int64_t value = ask_number(console, Mode::browse_number, prompt, Zero::refused);
    if (value >= least && value <= most) return value;
    tell_refused(console, range_text(least, most));
  }
}

Bounds ask_ordered(console::Console& console, const char* low_prompt, const char* high_prompt,
                   int64_t most) {
  for (;;) {
    int64_t low = ask_within(console, low_prompt, 1, most);
    console.out() << " \n  ";
    // Checked against 1 rather than `low`, so a reversed pair shows only once both are read; equal
    // limits pass.
    int64_t high = ask_within(console, high_prompt, 1, most);
    if (low <= high) return {low, high};
    tell_bounds_order(console);
  }
}
