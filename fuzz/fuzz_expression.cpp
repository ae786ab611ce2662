// libFuzzer target for the integer expressions of the commands' arguments.
// Each input is read again here, a second way (tokens, then a shunting-yard
// evaluation with a small size cap), and evaluate_expression must agree: a
// text this reading rejects is refused, and one it computes within its cap
// has the same value. Texts whose values pass the cap are only required to
// stay within the size bound, if accepted.
#include <NTL/ZZ.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/integer_expression.h"

namespace {

// The second reading computes nothing larger than this.
constexpr long kCapBits = 1 << 14;

[[noreturn]] void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "fuzz_expression: %s for \"%.*s\"\n", what, static_cast<int>(text.size()),
               text.data());
  std::abort();
}

struct Token {
  char op;        // '+', '-', '*', '^', or 0 for a number
  NTL::ZZ value;  // a number's value
  bool huge;      // a number past the cap
};

bool digit(char c) { return c >= '0' && c <= '9'; }

// The tokens of `text`, or nullopt when a character or a number is wrong.
std::optional<std::vector<Token>> tokens_of(std::string_view text) {
  std::vector<Token> tokens;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '+' || c == '-' || c == '*' || c == '^') {
      tokens.push_back({c, NTL::ZZ(0), false});
      ++i;
    } else if (digit(c)) {
      size_t end = i;
      while (end < text.size() && digit(text[end])) ++end;
      Token number{0, NTL::ZZ(0), end - i > 4000};
      if (!number.huge)
        number.value = NTL::conv<NTL::ZZ>(std::string(text.substr(i, end - i)).c_str());
      if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t exponent_end = end + 1;
        while (exponent_end < text.size() && digit(text[exponent_end])) ++exponent_end;
        if (exponent_end == end + 1) return std::nullopt;
        const std::string exponent(text.substr(end + 1, exponent_end - end - 1));
        if (exponent.size() > 4 || std::stol(exponent) > 4000) {
          number.huge = number.huge || !NTL::IsZero(number.value);
        } else if (!number.huge) {
          number.value *= NTL::power(NTL::ZZ(10), std::stol(exponent));
        }
        end = exponent_end;
      }
      if (NTL::NumBits(number.value) > kCapBits) number.huge = true;
      tokens.push_back(number);
      i = end;
    } else {
      return std::nullopt;
    }
  }
  return tokens;
}

int precedence(char op) { return op == '^' ? 3 : op == '*' ? 2 : 1; }

// Applies `op` to the two values on top of the stack; marks the result huge
// past the cap.
void apply(std::vector<Token>& values, char op) {
  Token right = values.back();
  values.pop_back();
  Token& left = values.back();
  if (left.huge || right.huge) {
    left.huge = true;
    return;
  }
  if (op == '+') left.value += right.value;
  if (op == '-') left.value -= right.value;
  if (op == '*') left.value *= right.value;
  if (op == '^') {
    const long bits = NTL::NumBits(left.value);
    if (bits > 1 && right.value > kCapBits / (bits - 1)) {
      left.huge = true;
      return;
    }
    left.value = bits <= 1 && right.value > kCapBits
                     ? (NTL::IsZero(left.value) ? NTL::ZZ(0) : NTL::ZZ(1))
                     : NTL::power(left.value, NTL::to_long(right.value));
  }
  if (NTL::NumBits(left.value) > kCapBits) left.huge = true;
}

// The value of the tokens by shunting-yard; nullopt when they do not
// alternate number, operator, number, ... A huge value is returned marked.
std::optional<Token> value_of(const std::vector<Token>& tokens) {
  if (tokens.empty() || tokens.size() % 2 == 0) return std::nullopt;
  std::vector<Token> values;
  std::vector<char> ops;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const bool number_expected = i % 2 == 0;
    if ((tokens[i].op == 0) != number_expected) return std::nullopt;
    if (number_expected) {
      values.push_back(tokens[i]);
      continue;
    }
    const char op = tokens[i].op;
    // ^ groups from the right, the others from the left.
    while (!ops.empty() && (precedence(ops.back()) > precedence(op) ||
                            (precedence(ops.back()) == precedence(op) && op != '^'))) {
      apply(values, ops.back());
      ops.pop_back();
    }
    ops.push_back(op);
  }
  while (!ops.empty()) {
    apply(values, ops.back());
    ops.pop_back();
  }
  return values.back();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ExpressionFault fault = ExpressionFault::malformed;
  const std::optional<NTL::ZZ> value = evaluate_expression(text, &fault);
  if (value && NTL::NumBits(*value) > kMaxExpressionBits) fail("a value past the bound", text);
  const std::optional<std::vector<Token>> tokens = tokens_of(text);
  const std::optional<Token> expected = tokens ? value_of(*tokens) : std::nullopt;
  if (!expected) {
    if (value) fail("accepted what the second reading rejects", text);
    return 0;
  }
  if (!value && fault != ExpressionFault::too_large) fail("a sound text called malformed", text);
  if (expected->huge) return 0;
  if (!value) fail("refused a value within the cap", text);
  if (*value != expected->value) fail("a different value", text);
  return 0;
}
