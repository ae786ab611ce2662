#include "command/number_argument.h"

#include <optional>

#include "core/integer_expression.h"

namespace {

constexpr const char* kWritten =
    " (en chiffres, ou en expression avec + - * ^ et la notation 1e12)";

// Past this many characters an argument is shown cut, so that a sentence
// stays a line whatever was typed.
constexpr size_t kShownCharacters = 40;

// The refusal of `text`, which was `fault`, for an argument that expects
// `expected`: a value past the size bound names the bound instead.
std::string refusal(std::string_view text, ExpressionFault fault, const std::string& expected) {
  if (fault == ExpressionFault::too_large) {
    return "argument " + quoted(text) + " refuse : un nombre de son calcul atteint 2^" +
           std::to_string(kMaxExpressionBits) +
           " (2^22 bits, environ 1262612 chiffres), la limite des nombres ecrits en argument ; "
           "ecrivez un nombre plus petit.";
  }
  return "argument " + quoted(text) + " refuse : " + expected + kWritten + " est attendu.";
}

// The value of `text`, as coreutils' factor takes a number: blanks around
// it and one "+" before it are allowed. Why a text has none goes to `fault`.
std::optional<NTL::ZZ> value_of(std::string_view text, ExpressionFault* fault) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.front() == ' ' || text.front() == '\t') return std::nullopt;
  return evaluate_expression(text, fault);
}

}  // namespace

std::string quoted(std::string_view text) {
  std::string shown(1, '"');
  shown.append(text.substr(0, kShownCharacters));
  if (text.size() <= kShownCharacters) return shown.append(1, '"');
  return shown.append("...\" (").append(std::to_string(text.size())).append(" caracteres)");
}

Argued<int64_t> machine_argument(std::string_view text, int64_t least, int64_t most) {
  ExpressionFault fault = ExpressionFault::malformed;
  const std::optional<NTL::ZZ> value = value_of(text, &fault);
  if (!value || *value < least || *value > most) {
    return refusal(text, value ? ExpressionFault::malformed : fault,
                   "un entier de " + std::to_string(least) + " a " + std::to_string(most));
  }
  return NTL::to_long(*value);
}

Argued<NTL::ZZ> big_argument(std::string_view text, long least) {
  ExpressionFault fault = ExpressionFault::malformed;
  std::optional<NTL::ZZ> value = value_of(text, &fault);
  if (!value || *value < least) {
    return refusal(text, value ? ExpressionFault::malformed : fault,
                   "un entier d'au moins " + std::to_string(least));
  }
  return std::move(*value);
}
