// The input reader and its rules: one-character choices, unsigned numbers of
// 64 bits or of any size, and the signed number of the listing with its "="
// prefix and "*" command. Values that do not fit in 64 bits are refused.
#include "ui/controle.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/big_decimal.h"
#include "core/number_text.h"
#include "core/program_end.h"
#include "ui/console.h"

namespace {

// A number line: "0" alone, or an optional sign and digits without a leading 0.
struct Number {
  int64_t sign;             // 1 or -1
  std::string_view digits;  // not empty
};

std::optional<Number> split_number(std::string_view line) {
  Number number{1, line};
  if (line == "0") return number;
  if (line.starts_with('+') || line.starts_with('-')) {
    valtest(line[0], number.sign);
    number.digits.remove_prefix(1);
  }
  if (number.digits.empty() || number.digits[0] == '0') return std::nullopt;
  for (char c : number.digits) {
    if (!is_digit(c)) return std::nullopt;
  }
  return number;
}

// The signed value of `number`, built digit by digit from the left; nullopt
// when it does not fit in a signed 64-bit integer.
std::optional<int64_t> to_int64(const Number& number) {
  int64_t value = 0;
  for (char c : number.digits) {
    int64_t digit;
    valtest(c, digit);
    bool overflow = __builtin_mul_overflow(value, 10, &value) ||
                    (number.sign < 0 ? __builtin_sub_overflow(value, digit, &value)
                                     : __builtin_add_overflow(value, digit, &value));
    if (overflow) return std::nullopt;
  }
  return value;
}

// Modes 1, 6, 8 and 10: one character from "0" to `highest`.
bool accept_choice(std::string_view line, char highest, Accepted& accepted) {
  if (line.size() != 1 || line[0] < '0' || line[0] > highest) return false;
  accepted.valeur2 = line[0] - '0';
  return true;
}

// Modes 4 and 11.
bool accept_unsigned(std::string_view line, Zero zero, Accepted& accepted) {
  std::optional<Number> number = split_number(line);
  if (!number || number->sign < 0) return false;
  std::optional<int64_t> value = to_int64(*number);
  if (!value || (zero == Zero::refused && *value == 0)) return false;
  accepted.valeur = *value;
  return true;
}

// Mode 9.
bool accept_big(std::string_view line, Zero zero, Accepted& accepted) {
  std::optional<Number> number = split_number(line);
  if (!number || number->sign < 0 || (zero == Zero::refused && number->digits == "0")) {
    return false;
  }
  accepted.valeur0 = big_from_decimal(number->digits);
  return true;
}

// Mode 7, once the "=" prefix is removed.
bool accept_signed(std::string_view line, Accepted& accepted) {
  std::optional<Number> number = split_number(line);
  if (!number) return false;
  std::optional<int64_t> value = to_int64(*number);
  if (!value) return false;
  accepted.valeur = *value;
  return true;
}

bool accept(Mode mode, std::string_view line, Zero zero, Accepted& accepted) {
  switch (mode) {
    case Mode::yes_no: return accept_choice(line, '1', accepted);
    case Mode::main_menu:
    case Mode::browse_menu: return accept_choice(line, '5', accepted);
    case Mode::concat_menu: return accept_choice(line, '3', accepted);
    case Mode::browse_number:
    case Mode::range_bound: return accept_unsigned(line, zero, accepted);
    case Mode::big_number: return accept_big(line, zero, accepted);
    case Mode::listing: return accept_signed(line, accepted);
  }
  return false;
}

// What a refused line of `mode` should have been, for a person at a terminal.
std::string expected_line(Mode mode, Zero zero, Browse browse) {
  switch (mode) {
    case Mode::yes_no: return "Il faut 0 ou 1.";
    case Mode::main_menu:
    case Mode::browse_menu: return "Il faut un seul chiffre, de 0 a 5.";
    case Mode::concat_menu: return "Il faut un seul chiffre, de 0 a 3.";
    case Mode::browse_number:
    case Mode::range_bound: return range_text(zero == Zero::refused ? 1 : 0, INT64_MAX);
    case Mode::big_number:
      return zero == Zero::refused
                 ? "Il faut un nombre entier d'au moins 1, ecrit en chiffres sans espace."
                 : "Il faut un nombre entier positif ou nul, ecrit en chiffres sans espace.";
    case Mode::listing:
      return browse == Browse::offered
                 ? "Il faut K, -K, =K ou =-K, K etant un nombre entier ecrit en chiffres, "
                   "ou bien * ou 0."
                 : "Il faut K, -K, =K ou =-K, K etant un nombre entier ecrit en chiffres, "
                   "ou bien 0.";
  }
  return {};
}

// Mode 7's commands, checked on every line before its rules: "*", when
// offered, returns at once (true); a leading "=" sets un and is removed.
bool listing_command(std::string& line, Browse browse, Accepted& accepted) {
  if (line == "*" && browse == Browse::offered) {
    accepted.voir = true;
    return true;
  }
  if (line.starts_with('=')) {
    accepted.un = true;
    line.erase(0, 1);
  }
  return false;
}

}  // namespace

int valtest(char c, int64_t& value) {
  value = 0;
  if (is_digit(c)) {
    value = c - '0';
  } else if (c == '+') {
    value = 1;
  } else if (c == '-') {
    value = -1;
  } else {
    return 0;
  }
  return 1;
}

Accepted controle(console::Console& console, Mode mode, std::string_view prompt, Zero zero,
                  Browse browse, bool un) {
  console.discard_typeahead();
  Accepted accepted;
  accepted.un = un;
  for (;;) {
    if (!console.ask(prompt, accepted.entree)) end_program(kExitQuit);
    if (mode == Mode::listing && listing_command(accepted.entree, browse, accepted)) {
      return accepted;
    }
    if (!accepted.entree.empty() && accept(mode, accepted.entree, zero, accepted)) return accepted;
    tell_refused(console, expected_line(mode, zero, browse));
  }
}

std::string range_text(int64_t least, int64_t most) {
  return "Il faut un nombre entier de " + std::to_string(least) + " a " + std::to_string(most) +
         ", ecrit en chiffres sans espace.";
}

void tell_refused(const console::Console& console, std::string_view expected) {
  console.tell("  " + std::string(expected));
}

void tell_bounds_order(const console::Console& console) {
  tell_refused(console,
               "La premiere limite ne doit pas depasser la seconde : les deux sont redemandees.");
}

int ask_choice(console::Console& console, Mode mode, std::string_view prompt) {
  return controle(console, mode, prompt).valeur2;
}

int64_t ask_number(console::Console& console, Mode mode, std::string_view prompt, Zero zero) {
  return controle(console, mode, prompt, zero).valeur;
}

NTL::ZZ ask_big_number(console::Console& console, std::string_view prompt, Zero zero) {
  return controle(console, Mode::big_number, prompt, zero).valeur0;
}

ListingCommand ask_listing_command(console::Console& console, std::string_view prompt,
                                   Browse browse, bool equals) {
  Accepted accepted = controle(console, Mode::listing, prompt, Zero::accepted, browse, equals);
  return {accepted.voir, accepted.un, accepted.valeur};
}
