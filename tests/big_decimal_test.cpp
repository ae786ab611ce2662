// The decimal text of numbers of any size, both ways: the same digits and
// values as NTL's own conversions, across the boundaries of the 18-digit
// chunks and of the machine word, negative values written with their sign,
// and a conversion of a long number that stops at its next safe point once
// interrupted (a number of a million digits takes seconds either way). Each
// interrupted case runs in a child process, since an interruption, once
// taken, stays.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/big_decimal.h"
#include "core/program_end.h"
#include "core/signals.h"

namespace {

// NTL's decimal text of `value`.
std::string ntl_text(const NTL::ZZ& value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

NTL::ZZ ntl_value(const std::string& digits) {
  NTL::ZZ value;
  NTL::conv(value, digits.c_str());
  return value;
}

// Numbers of `length` digits whose zeros fall at the edges of chunks and
// inside them: all nines, 1 then zeros, 1 and 1 around zeros, and a mix.
std::vector<std::string> numbers_of_length(size_t length) {
  std::string nines(length, '9');
  std::string power(length, '0');
  power.front() = '1';
  std::string ones = power;
  ones.back() = '1';
  std::string mix;
  for (size_t i = 0; i < length; ++i) mix += static_cast<char>('0' + (i * 7 + 3) % 10);
  if (length == 1) return {nines, power, mix};
  return {nines, power, ones, mix};
}

TEST(BigDecimal, ConvertsAsNtlAcrossChunksAndTheMachineWord) {
  std::vector<std::string> numbers = {"0", "18446744073709551615", "18446744073709551616",
                                      "18446744073709551617", "36893488147419103232"};
  for (size_t length : {1, 17, 18, 19, 20, 21, 35, 36, 37, 1151, 1152, 1153, 5000}) {
    for (const std::string& digits : numbers_of_length(length)) numbers.push_back(digits);
  }
  for (const std::string& digits : numbers) {
    SCOPED_TRACE(digits.substr(0, 40) + " (" + std::to_string(digits.size()) + " digits)");
    const NTL::ZZ value = ntl_value(digits);
    EXPECT_EQ(big_from_decimal(digits), value);
    EXPECT_EQ(big_to_decimal(value), ntl_text(value));
    EXPECT_EQ(big_to_decimal(-value), ntl_text(-value));
  }
}

// Converts 100,000 digits, the text to a value or the value to its text,
// after an interruption; leaves with the status of the program's end, or 0
// when the conversion ran to its end.
[[noreturn]] void convert_after_interruption(bool from_text) {
  const std::string digits = std::string(100000, '7');
  const NTL::ZZ value = ntl_value(digits);
  signals::raise(SIGTERM);
  try {
    if (from_text) {
      big_from_decimal(digits);
    } else {
      big_to_decimal(value);
    }
  } catch (const ProgramEnd& end) {
    std::_Exit(end.status);
  }
  std::_Exit(0);
}

TEST(BigDecimalDeathTest, ALongNumberStopsConvertingOnceInterrupted) {
  EXPECT_EXIT(convert_after_interruption(true), ::testing::ExitedWithCode(128 + SIGTERM), "");
  EXPECT_EXIT(convert_after_interruption(false), ::testing::ExitedWithCode(128 + SIGTERM), "");
}

}  // namespace
