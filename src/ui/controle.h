// controle: the one routine that prompts for, reads and checks every line the
// program reads. A line that breaks the rules of its mode is answered by the
// same prompt, again until an acceptable line arrives; a person at a terminal
// is also told what the prompt expects.
// Its modes keep the program's own numbers; each kind of answer has a typed
// reader on top of it.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/console.h"

// The modes of controle, by the program's numbers, and the lines each accepts.
enum class Mode {
  yes_no = 1,         // one character, "0" or "1": valeur2
  browse_number = 4,  // "0" or [+]digits without a leading 0, below 2^63: valeur
  main_menu = 6,      // one character, "0" to "5": valeur2
  listing = 7,        // "*" (when offered): voir; or an optional "=" (un)
                      // then "0" or [+|-]digits without a leading 0, in 64 bits
  browse_menu = 8,    // one character, "0" to "5": valeur2
  big_number = 9,     // like browse_number, with any number of digits: valeur0
  concat_menu = 10,   // one character, "0" to "3": valeur2
  range_bound = 11,   // like browse_number: valeur
};

// Whether a number prompt takes the value 0 (the program's flag xn).
enum class Zero { accepted, refused };

// Whether the listing's prompt takes "*" (the list holds more than 2 and 3).
enum class Browse { refused, offered };

// What one call of controle accepted, under the program's names. Only the
// value of the call's mode is set; the others keep their zero values.
struct Accepted {
  int valeur2 = 0;     // the choice of modes 1, 6, 8 and 10
  int64_t valeur = 0;  // the number of modes 4, 7 and 11
  NTL::ZZ valeur0;     // the number of mode 9
  bool un = false;     // mode 7: a "=" came first, on this line, a refused one, or
                       // before the call (controle sets un and never clears it)
  bool voir = false;   // mode 7: "*"
  std::string entree;  // the last line read, without its line end (and "=")
};

// Writes `prompt` on `console`, reads a line and checks it by the rules of `mode`, again
// and again until one is accepted, and returns what it accepted. At the end
// of the input the program ends with status 1. Mode 7 takes "*" only when
// `browse` offers it. `un` is the "=" its caller still holds from earlier
// calls: controle starts from it and only ever sets it, so that a "=" typed
// before a "*" still marks the command that follows the browse.
Accepted controle(console::Console& console, Mode mode, std::string_view prompt,
                  Zero zero = Zero::accepted, Browse browse = Browse::refused, bool un = false);

// The typed readers: a one-character choice (yes_no and the menus), a 64-bit
// number (browse_number, range_bound), a number of any size, and a command
// of the listing.
int ask_choice(console::Console& console, Mode mode, std::string_view prompt);
int64_t ask_number(console::Console& console, Mode mode, std::string_view prompt, Zero zero);
NTL::ZZ ask_big_number(console::Console& console, std::string_view prompt, Zero zero);

struct ListingCommand {
  bool browse;    // "*"
  bool equals;    // un: `equals` was given, or a "=" came on this line or a refused one
  int64_t value;  // the number; 0 after "*"
};
ListingCommand ask_listing_command(console::Console& console, std::string_view prompt,
                                   Browse browse, bool equals);

// When a person types at a terminal (Console::tell), says on standard error
// what a refused line should have been: `expected` is one short sentence.
// controle does so for the rules of its modes; the callers that ask again
// for a value it accepted do so with the texts below.
void tell_refused(const console::Console& console, std::string_view expected);
// "A whole number from `least` to `most`".
std::string range_text(int64_t least, int64_t most);
// Two limits given in decreasing order, both asked again.
void tell_bounds_order(const console::Console& console);

// 1 when `c` is one of "0" to "9", "+" and "-", else 0. `value` receives the
// character's value: the digit, 1 for "+", -1 for "-", and 0 for the others.
int valtest(char c, int64_t& value);
