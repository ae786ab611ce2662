#include "command/number_argument.h"

#include <optional>

#include "core/integer_expression.h"

namespace {

constexpr const char* kWritten =
    " (en chiffres, ou en expression avec + - * ^ et la notation 1e12)";

std::string refusal(std::string_view text, const std::string& expected) {
  return "argument \"" + std::string(text) + "\" refuse : " + expected + kWritten + " est attendu.";
}

// The value of `text`, as coreutils' factor takes a number: blanks around
// it and one "+" before it are allowed.
std::optional<NTL::ZZ> value_of(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.front() == ' ' || text.front() == '\t') return std::nullopt;
  return evaluate_expression(text);
}

}  // namespace

Argued<int64_t> machine_argument(std::string_view text, int64_t least, int64_t most) {
  const std::optional<NTL::ZZ> value = value_of(text);
  if (!value || *value < least || *value > most) {
    return refusal(text, "un entier de " + std::to_string(least) + " a " + std::to_string(most));
  }
  return NTL::to_long(*value);
}

Argued<NTL::ZZ> big_argument(std::string_view text, long least) {
  std::optional<NTL::ZZ> value = value_of(text);
  if (!value || *value < least) {
    return refusal(text, "un entier d'au moins " + std::to_string(least));
  }
  return std::move(*value);
}
