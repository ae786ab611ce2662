// The integer expressions of the commands' arguments: what they are worth,
// and what is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/integer_expression.h"

namespace {

struct Valued {
  const char* text;
  const char* value;
};

TEST(IntegerExpression, ComputesWithTheUsualPrecedence) {
  const Valued cases[] = {
      {"0", "0"},
      {"007", "7"},
      {"360", "360"},
      {"18446744073709551617", "18446744073709551617"},
      {"1e12", "1000000000000"},
      {"1E3", "1000"},
      {"25e0", "25"},
      {"0e999999999", "0"},
      {"3e2+1", "301"},
      {"2^89-1", "618970019642690137449562111"},
      {"10^15+7", "1000000000000007"},
      {"2^3^2", "512"},  // from the right: 2^(3^2)
      {"2*3^2", "18"},
      {"2+3*4", "14"},
      {"2*3+4", "10"},
      {"3*2^2", "12"},
      {"2^2*3", "12"},
      {"10-2-3", "5"},  // from the left
      {"2^0", "1"},
      {"0^0", "1"},
      {"0^5", "0"},
      {"1^99999999999999999999", "1"},
      {" 2 ^ 10 - 24 ", "1000"},
      {"\t7\t", "7"},
      {"1-2", "-1"},  // a range check refuses it, not the syntax
      {"9223372036854775807+1", "9223372036854775808"},
  };
  for (const Valued& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<NTL::ZZ> value = evaluate_expression(c.text);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, NTL::conv<NTL::ZZ>(c.value));
  }
}

TEST(IntegerExpression, RefusesAnythingElse) {
  const char* cases[] = {
      "",     " ",     "-5",    "+5",   "(2)",  "2/3",    "2%3",   "x",        "0x10", "1.5",
      "1e",   "e5",    "1e-3",  "1 e3", "1e 3", "2^",     "^2",    "2**3",     "2 3",  "2+",
      "2--3", "1,000", "1_000", "٣",    "2^-1", "1e12e3", "12abc", "2^89-1\n",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(evaluate_expression(text).has_value());
  }
}

// A short text may stand for a number too large for the memory: refused
// before it is computed, at once.
TEST(IntegerExpression, RefusesValuesBeyondTheSizeBoundBeforeComputingThem) {
  const char* cases[] = {"9^9^9",     "2^4194304",           "10^1262612",
                         "1e9999999", "2^4194303*2^4194303", "2^99999999999999999999999"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(evaluate_expression(text).has_value());
  }
  // Just within the bound.
  const std::optional<NTL::ZZ> largest = evaluate_expression("2^4194303");
  ASSERT_TRUE(largest.has_value());
  EXPECT_EQ(NTL::NumBits(*largest), kMaxExpressionBits);
  EXPECT_TRUE(evaluate_expression(std::string(1000, '9')).has_value());
  // Digits are refused by their count before their conversion, leading zeros
  // and all: more than the bound's bits could ever need.
  EXPECT_FALSE(evaluate_expression(std::string(1500000, '0') + "7").has_value());
}

}  // namespace

// Why a text is refused: a value past the bound, or a text that is no
// expression. A syntactically sound text is refused only for its size.
TEST(IntegerExpression, SaysWhetherARefusalIsTheSizeBound) {
  const struct {
    std::string text;
    ExpressionFault fault;
  } cases[] = {
      {"2^4194304", ExpressionFault::too_large},
      {"2^4194304-1", ExpressionFault::too_large},  // the power on the way is too large
      {"9^9^9", ExpressionFault::too_large},
      {"1e9999999", ExpressionFault::too_large},
      {"2^4194303*2^4194303", ExpressionFault::too_large},
      {"2^4194303+2^4194303", ExpressionFault::too_large},
      {std::string(2000001, '1'), ExpressionFault::too_large},
      {"1^9^9^9", ExpressionFault::too_large},  // the exponent is computed first
      {"", ExpressionFault::malformed},
      {"2^", ExpressionFault::malformed},
      {"2^^3", ExpressionFault::malformed},
      {"2^3^", ExpressionFault::malformed},
      {"1e", ExpressionFault::malformed},
      {"-5", ExpressionFault::malformed},
      {"2^3 x", ExpressionFault::malformed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    ExpressionFault fault = c.fault == ExpressionFault::malformed ? ExpressionFault::too_large
                                                                  : ExpressionFault::malformed;
    EXPECT_FALSE(evaluate_expression(c.text, &fault).has_value());
    EXPECT_EQ(fault, c.fault);
  }
}

// A tower of powers as long as the input is read without one call per
// operator: a million of them once overflowed the stack.
TEST(IntegerExpression, ATowerOfAMillionPowersIsReadWithoutExhaustingTheStack) {
  std::string ones;
  for (int i = 0; i < 1000000; ++i) ones += "1^";
  std::string twos;
  for (int i = 0; i < 1000000; ++i) twos += "2^";
  const struct {
    std::string text;
    std::optional<const char*> value;
  } cases[] = {
      {ones + "1", "1"},
      {ones + "2^3^2", "1"},
      {"3^" + ones + "7", "3"},        // 3^(1^...) = 3^1
      {"2^3^2^" + ones + "9", "512"},  // 2^(3^(2^1)) = 2^9
      {"0^" + ones + "5+1", "1"},      // 0^1 + 1
      {ones + "1 * 5 - 2", "3"},       // the tower inside a product and a sum
      {twos + "1", std::nullopt},      // 2^2^2^2^2^2 already passes the bound
      {ones + "1^", std::nullopt},     // no last exponent
      {ones + "x", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 12) + "... (" + std::to_string(c.text.size()) + " bytes)");
    const std::optional<NTL::ZZ> value = evaluate_expression(c.text);
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
      EXPECT_EQ(*value, NTL::conv<NTL::ZZ>(*c.value));
    }
  }
}
