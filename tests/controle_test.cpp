// controle in-process, through Console::redirect: for every mode, which lines
// are accepted and with which value, and the exact output, which is the
// prompt once, then once more for every refused or empty line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ui/console.h"
#include "ui/controle.h"

namespace {

constexpr const char* kPrompt = " \n \t N ? : ";

// Every number case ends with this line when the case's own line is refused,
// so that the call returns; its value tells that the line was refused.
constexpr const char* kFallback = "7";

std::string prompts(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += kPrompt;
  return text;
}

std::string decimal(const NTL::ZZ& value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

class Controle : public ::testing::Test {
 protected:
  // Runs controle on `input`, keeps what it accepted in `accepted`, and
  // returns everything it wrote.
  std::string run(int mode, std::string_view input, Zero zero = Zero::accepted,
                  Browse browse = Browse::offered) {
    std::string output;
    console.redirect(input, &output);
    accepted = controle(console, static_cast<Mode>(mode), kPrompt, zero, browse);
    console.redirect({}, nullptr);
    return output;
  }

  console::Console console;
  Accepted accepted;
};

// --- Choice modes 1, 6, 8 and 10 -------------------------------------------

struct ChoiceCase {
  int mode;
  std::string input;
  int prompts;  // prompts written: 1 + refused or empty lines
  int choice;   // valeur2
};

TEST_F(Controle, ChoiceModesAcceptOneCharacterOfTheirRange) {
  const ChoiceCase cases[] = {
      {6, "3\n", 1, 3},
      {6, "0\n", 1, 0},
      {6, "5\n", 1, 5},
      {6, "6\n3\n", 2, 3},   // beyond the menu
      {6, "03\n3\n", 2, 3},  // two characters
      {6, " 3\n3\n", 2, 3},  // a blank counts as a character
      {6, "3 \n3\n", 2, 3},
      {6, "\n\n3\n", 3, 3},                   // each empty line brings the prompt back
      {6, "-\n+\n3\n", 3, 3},                 // signs are not choices
      {6, "3\r\n", 1, 3},                     // one final carriage return is removed
      {6, "3\r\r\n2\n", 2, 2},                // only one
      {6, std::string("3\0\n4\n", 5), 2, 4},  // a NUL byte is a character
      {6, std::string("\0\n4\n", 4), 2, 4},
      {6, "2", 1, 2},  // the last line may lack its line end
      {1, "1\n", 1, 1},
      {1, "0\n", 1, 0},
      {1, "2\noui\n1\n", 3, 1},
      {8, "5\n", 1, 5},
      {8, "6\n0\n", 2, 0},
      {10, "3\n", 1, 3},
      {10, "0\n", 1, 0},
      {10, "4\n5\n2\n", 3, 2},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", input \"" + c.input + "\"");
    EXPECT_EQ(run(c.mode, c.input), prompts(c.prompts));
    EXPECT_EQ(accepted.valeur2, c.choice);
    EXPECT_FALSE(accepted.voir);
    EXPECT_EQ(accepted.valeur, 0);  // only the choice is set
  }
}

// --- Unsigned numbers: modes 4, 11 (64 bits) and 9 (any size) ---------------

struct UnsignedCase {
  std::string line;
  const char* value64;  // value in modes 4 and 11; kFallback when refused
  const char* value9;   // value in mode 9; kFallback when refused
};

const UnsignedCase kUnsignedCases[] = {
    {"25", "25", "25"},
    {"+25", "25", "25"},
    {"0", "0", "0"},  // allowed while xn is 0
    {"9223372036854775807", "9223372036854775807", "9223372036854775807"},
    {"9223372036854775808", kFallback, "9223372036854775808"},  // 2^63
    {"99999999999999999999", kFallback, "99999999999999999999"},
    {"123456789012345678901234567890123456789012345678901234567890", kFallback,
     "123456789012345678901234567890123456789012345678901234567890"},
    {"025", kFallback, kFallback},
    {"00", kFallback, kFallback},
    {"+", kFallback, kFallback},
    {"+0", kFallback, kFallback},
    {"+05", kFallback, kFallback},
    {"-25", kFallback, kFallback},
    {"-0", kFallback, kFallback},
    {"++5", kFallback, kFallback},
    {"2 5", kFallback, kFallback},
    {"2-5", kFallback, kFallback},
    {"2+5", kFallback, kFallback},
    {"2.5", kFallback, kFallback},
    {"1e3", kFallback, kFallback},
    {" 5", kFallback, kFallback},
    {"5 ", kFallback, kFallback},
    {"=5", kFallback, kFallback},  // "=" means something in mode 7 only
    {"*", kFallback, kFallback},
    {std::string("5\0", 2), kFallback, kFallback},
};

class UnsignedMode : public Controle, public ::testing::WithParamInterface<int> {
 protected:
  std::string result() const {
    return GetParam() == 9 ? decimal(accepted.valeur0) : std::to_string(accepted.valeur);
  }
};

TEST_P(UnsignedMode, AcceptsZeroOrDigitsWithoutLeadingZero) {
  int mode = GetParam();
  for (const UnsignedCase& c : kUnsignedCases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    std::string expected = mode == 9 ? c.value9 : c.value64;
    bool refused = expected == kFallback;
    EXPECT_EQ(run(mode, c.line + "\n" + kFallback + "\n"), prompts(refused ? 2 : 1));
    EXPECT_EQ(result(), expected);
    EXPECT_EQ(accepted.valeur2, 0);  // only the number is set
    EXPECT_FALSE(accepted.un);
  }
}

TEST_P(UnsignedMode, RefusesZeroWhenAsked) {
  EXPECT_EQ(run(GetParam(), "0\n+0\n\n12\n", Zero::refused), prompts(4));
  EXPECT_EQ(result(), "12");
}

INSTANTIATE_TEST_SUITE_P(Modes, UnsignedMode, ::testing::Values(4, 11, 9));

TEST_F(Controle, Mode9TakesALineOfAnyLength) {
  std::string digits = "9" + std::string(19999, '0') + "1";
  EXPECT_EQ(run(9, "\n" + digits + "\n"), prompts(2));
  EXPECT_EQ(decimal(accepted.valeur0), digits);
}

// --- Mode 7: the signed number of the listing, "=" and "*" ------------------

struct SignedCase {
  const char* what;
  std::string input;
  int64_t np;
  int prompts;
  int64_t value;  // valeur (0 when untouched)
  bool un;
  bool voir;
};

TEST_F(Controle, Mode7ReadsASignedNumberAndTheListingCommands) {
  const SignedCase cases[] = {
      {"negative", "-25\n", 5, 1, -25, 0, 0},
      {"plus sign", "+25\n", 5, 1, 25, 0, 0},
      {"zero", "0\n", 5, 1, 0, 0, 0},
      {"'=' prefix", "=25\n", 5, 1, 25, 1, 0},
      {"'=' before a negative", "=-25\n", 5, 1, -25, 1, 0},
      {"no '=': un stays false", "25\n", 5, 1, 25, 0, 0},
      {"'=' alone, then a number: un carried", "=\n17\n", 5, 2, 17, 1, 0},
      {"'=' on a refused line still counts", "=x\n17\n", 5, 2, 17, 1, 0},
      {"'*' returns at once", "*\n", 5, 1, 0, 0, 1},
      {"'*' with np == 3", "*\n", 3, 1, 0, 0, 1},
      {"'*' refused while np == 2", "*\n17\n", 2, 2, 17, 0, 0},
      {"'=*' refused", "=*\n17\n", 5, 2, 17, 1, 0},
      {"'=' then '*' sets both", "=\n*\n", 5, 2, 0, 1, 1},
      {"'==5' refused", "==5\n17\n", 5, 2, 17, 1, 0},
      {"'-0' refused", "-0\n17\n", 5, 2, 17, 0, 0},
      {"'+0' refused", "+0\n17\n", 5, 2, 17, 0, 0},
      {"'-' alone refused", "-\n17\n", 5, 2, 17, 0, 0},
      {"'--5' refused", "--5\n17\n", 5, 2, 17, 0, 0},
      {"'5-' refused", "5-\n17\n", 5, 2, 17, 0, 0},
      {"'-05' refused", "-05\n17\n", 5, 2, 17, 0, 0},
      {"'* ' refused", "* \n17\n", 5, 2, 17, 0, 0},
      {"empty lines", "\n\n17\n", 5, 3, 17, 0, 0},
      {"-2^63 accepted", "-9223372036854775808\n", 5, 1, INT64_MIN, 0, 0},
      {"2^63 - 1 accepted", "=9223372036854775807\n", 5, 1, INT64_MAX, 1, 0},
      {"2^63 refused", "9223372036854775808\n17\n", 5, 2, 17, 0, 0},
      {"-2^63 - 1 refused", "-9223372036854775809\n17\n", 5, 2, 17, 0, 0},
      {"CRLF line", "-3\r\n", 5, 1, -3, 0, 0},
  };
  for (const SignedCase& c : cases) {
    SCOPED_TRACE(c.what);
    // "*" is offered once the list holds more than 2 and 3.
    EXPECT_EQ(run(7, c.input, Zero::accepted, c.np > 2 ? Browse::offered : Browse::refused),
              prompts(c.prompts));
    EXPECT_EQ(accepted.valeur, c.value);
    EXPECT_EQ(accepted.un, c.un);
    EXPECT_EQ(accepted.voir, c.voir);
  }
}

TEST_F(Controle, Mode7IgnoresTheRuleAboutZero) {
  EXPECT_EQ(run(7, "0\n", Zero::refused), prompts(1));  // one prompt: accepted
  EXPECT_EQ(accepted.valeur, 0);
}

// The typed readers give what their mode accepted.
TEST_F(Controle, TypedReadersReturnTheAcceptedValue) {
  std::string output;
  console.redirect("9\n4\n0\n0\n25\n0\n1\n=\n-7\n*\n", &output);
  EXPECT_EQ(ask_choice(console, Mode::concat_menu, kPrompt), 0);  // after "9" and "4"
  EXPECT_EQ(ask_number(console, Mode::range_bound, kPrompt, Zero::refused), 25);  // after "0"
  EXPECT_EQ(decimal(ask_big_number(console, kPrompt, Zero::accepted)), "0");
  EXPECT_EQ(ask_choice(console, Mode::yes_no, kPrompt), 1);
  ListingCommand command = ask_listing_command(console, kPrompt, Browse::offered, false);
  EXPECT_FALSE(command.browse);
  EXPECT_TRUE(command.equals);
  EXPECT_EQ(command.value, -7);
  command = ask_listing_command(console, kPrompt, Browse::offered, false);
  EXPECT_TRUE(command.browse);
  EXPECT_FALSE(command.equals);
  console.redirect({}, nullptr);
  EXPECT_EQ(output, prompts(10));
}

// The "=" its caller still holds from an earlier call (before a browse)
// marks what the call accepts: controle only ever sets it.
TEST_F(Controle, Mode7StartsFromTheEqualsItsCallerHolds) {
  std::string output;
  console.redirect("*\nx\n5\n0\n", &output);
  ListingCommand command = ask_listing_command(console, kPrompt, Browse::offered, true);
  EXPECT_TRUE(command.browse);
  EXPECT_TRUE(command.equals);
  command = ask_listing_command(console, kPrompt, Browse::offered, true);  // "x" refused, then 5
  EXPECT_FALSE(command.browse);
  EXPECT_TRUE(command.equals);
  EXPECT_EQ(command.value, 5);
  command = ask_listing_command(console, kPrompt, Browse::offered, false);
  EXPECT_FALSE(command.equals);
  EXPECT_EQ(command.value, 0);
  console.redirect({}, nullptr);
  EXPECT_EQ(output, prompts(4));
}

}  // namespace
