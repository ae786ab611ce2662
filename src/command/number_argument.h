// The numbers of the commands' arguments: decimal digits or an integer
// expression (core/integer_expression.h), within the range each argument
// takes. A refusal is one French sentence that names the argument (its first
// few dozen characters), and the size bound when a value passed it.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// A value, or the sentence that refuses the argument.
template <class Number>
using Argued = std::variant<Number, std::string>;

// `text` in double quotes, as a sentence shows an argument: cut after a few
// dozen characters, with its length.
std::string quoted(std::string_view text);

// The machine number written in `text`, from `least` to `most`.
Argued<int64_t> machine_argument(std::string_view text, int64_t least, int64_t most);

// The number of any size written in `text`, at least `least`.
Argued<NTL::ZZ> big_argument(std::string_view text, long least);
