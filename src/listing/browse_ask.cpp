// Reading the limits of the browse queries.
#include "listing/browse_ask.h"

#include <cstring>

#include "base/console.h"
#include "base/controle.h"
#include "base/globals.h"

int64_t ask_within(const char* prompt, int64_t least, int64_t most) {
  for (;;) {
    std::strcpy(message, prompt);
    xn = 1;  // 0 is refused by the reader itself
    controle(4, message);
    xn = 0;
    if (valeur >= least && valeur <= most) return valeur;
  }
}

Bounds ask_ordered(const char* low_prompt, const char* high_prompt, int64_t most) {
  for (;;) {
    int64_t low = ask_within(low_prompt, 1, most);
    console::out() << " \n  ";
    int64_t high = ask_within(high_prompt, 1, most);
    if (low <= high) return {low, high};
  }
}
