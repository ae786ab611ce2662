// controle: the one routine that prompts for, reads and checks every line the
// program reads. A line that breaks the rules of its mode is never reported:
// the same prompt is simply written again until an acceptable line arrives.
#pragma once

#include <cstdint>

// Writes `prompt` (callers pass `message`), reads a line into `entree` and
// checks it by the rules of `mode`, again and again until one is accepted.
// Always returns 0. At end of input the program ends with status 1.
//   1, 6, 8, 10  one character, "0"-"1", "0"-"5", "0"-"5", "0"-"3": valeur2
//   4, 11        "0" or [+]digits without a leading 0, up to 2^63 - 1: valeur
//   9            the same with any number of digits: valeur0
//   7            "*" (when np > 2): voir = 1; or an optional "=" (un = 1)
//                then "0" or [+|-]digits without a leading 0, in 64 bits:
//                valeur
// Modes 4, 9 and 11 refuse the value 0 while xn is 1. Result variables and
// un keep their values until a line is accepted; voir is cleared at entry.
int controle(int mode, const char* prompt);

// 1 when `c` is one of "0" to "9", "+" and "-", else 0. `value` receives the
// character's value: the digit, 1 for "+", -1 for "-", and 0 for the others.
int valtest(char c, int64_t& value);
