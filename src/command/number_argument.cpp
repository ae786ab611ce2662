#include "command/number_argument.h"

#include <optional>

#include "core/integer_expression.h"

namespace {

constexpr const char* kWritten =
    " (en chiffres, ou en expression avec + - * ^ et la notation 1e12)";

std::string refusal(std::string_view text, const std::string& expected) {
  return "argument \"" + std::string(text) + "\" refuse : " + expected + kWritten + " est attendu.";
}

}  // namespace

Argued<int64_t> machine_argument(std::string_view text, int64_t least, int64_t most) {
  const std::optional<NTL::ZZ> value = evaluate_expression(text);
  if (!value || *value < least || *value > most) {
    return refusal(text, "un entier de " + std::to_string(least) + " a " + std::to_string(most));
  }
  return NTL::to_long(*value);
}

Argued<NTL::ZZ> big_argument(std::string_view text, long least) {
  std::optional<NTL::ZZ> value = evaluate_expression(text);
  if (!value || *value < least) {
    return refusal(text, "un entier d'au moins " + std::to_string(least));
  }
  return std::move(*value);
}
