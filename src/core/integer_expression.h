// Integer expressions of the command line: decimal digits, the scientific
// notation 1e12 (a mantissa of digits, "e" or "E", an exponent of digits),
// and the operators + - * ^ with the usual precedence (^ first and from the
// right, then *, then + and -). Blanks may separate the terms. Nothing else
// is taken: no sign before a term, no parentheses, no division.
#pragma once

#include <NTL/ZZ.h>

#include <optional>
#include <string_view>

// Every value met while an expression is computed stays below 2^kMaxExpressionBits
// in magnitude (about 1.26 million decimal digits): beyond, it is refused
// before it is computed.
inline constexpr long kMaxExpressionBits = 1L << 22;

// Why a text has no value.
enum class ExpressionFault {
  malformed,  // it is not such an expression
  too_large,  // a value on the way would reach 2^kMaxExpressionBits
};

// The value of `text`, or nullopt when it is not such an expression or a
// value on the way would be too large; then `*fault`, when given, says which.
std::optional<NTL::ZZ> evaluate_expression(std::string_view text, ExpressionFault* fault = nullptr);
