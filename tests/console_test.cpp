// The console in-process: number formatting at the 64-bit limits and for big
// integers, texts larger than the output buffer kept in order, and the lines
// the reader cuts from its input.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>

#include <climits>
#include <string>
#include <vector>

#include "ui/console.h"

namespace {

class Console : public ::testing::Test {
 protected:
  // Everything `write` sends to the console's out().
  template <typename Write>
  std::string written(Write write) {
    std::string output;
    console_.redirect({}, &output);
    write(console_.out());
    console_.out().flush();
    console_.redirect({}, nullptr);
    return output;
  }

  console::Console console_;
  std::string output_;
};

TEST_F(Console, WritesNumbersInPlainDecimal) {
  EXPECT_EQ(written([](console::Writer& out) { out << 0 << ' ' << 7 << ' ' << -7; }), "0 7 -7");
  EXPECT_EQ(written([](console::Writer& out) { out << INT_MIN << ' ' << LONG_MAX; }),
            "-2147483648 9223372036854775807");
  EXPECT_EQ(written([](console::Writer& out) { out << LLONG_MIN; }), "-9223372036854775808");
  NTL::ZZ big = NTL::power_ZZ(10, 40) + 1;
  EXPECT_EQ(written([&](console::Writer& out) { out << big << ' ' << -big << ' ' << NTL::ZZ(); }),
            "10000000000000000000000000000000000000001 "
            "-10000000000000000000000000000000000000001 0");
}

TEST_F(Console, TextsLargerThanTheBufferKeepTheirOrder) {
  std::string large(200000, 'x');
  large.back() = 'y';
  EXPECT_EQ(written([&](console::Writer& out) { out << "ab" << large << 'c' << large << "d"; }),
            "ab" + large + "c" + large + "d");
}

TEST_F(Console, ReadsWholeLinesUntilTheEndOfInput) {
  // A NUL byte is part of its line, and only one final carriage return goes.
  std::string input = std::string("a\r\n\n\r\nb\0c\r\r\n", 12) + std::string(100000, 'z') +
                      "\nlast";
  std::string output;
  console_.redirect(input, &output);
  std::vector<std::string> lines;
  std::string line;
  while (console_.read_line(line)) lines.push_back(line);
  const std::vector<std::string> expected = {
      "a", "", "", std::string("b\0c\r", 4), std::string(100000, 'z'), "last"};
  EXPECT_EQ(lines, expected);
}

// Two consoles share nothing: each reads its own input, buffers its own
// output, counts its own lines, and one that stops redirecting leaves the
// other as it was.
TEST_F(Console, TwoConsolesKeepTheirOwnInputOutputAndCount) {
  std::string other_output;
  console::Console other;
  console_.redirect("a1\na2\n", &output_);
  other.redirect("b1\n", &other_output);
  std::string line;
  ASSERT_TRUE(console_.ask("p> ", line));
  EXPECT_EQ(line, "a1");
  other.out() << "unflushed";
  ASSERT_TRUE(other.ask("q> ", line));
  EXPECT_EQ(line, "b1");
  EXPECT_FALSE(other.read_line(line));
  other.redirect({}, nullptr);
  ASSERT_TRUE(console_.read_record(line));
  EXPECT_EQ(line, "a2");
  console_.out() << "end";
  console_.out().flush();
  EXPECT_EQ(output_, "p> end");
  EXPECT_EQ(other_output, "unflushedq> ");
  EXPECT_EQ(console_.lines_read(), 2u);
  EXPECT_EQ(other.lines_read(), 1u);
}

}  // namespace
