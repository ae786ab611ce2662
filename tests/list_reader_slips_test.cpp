// The list reader against the slips its fast paths invite: the bytes just
// below and above the digits inside a number read eight bytes at a time must
// still be taken for damage, and an interruption that arrives while a long
// list is read through must end the reading before the list's end.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/list_error_text.h"
#include "core/program_end.h"
#include "core/signals.h"
#include "primelist/list_file.h"
#include "temp_dir.h"

namespace {

// Reads liste1.txt to its end: how many numbers were read, and the status of
// the program's end when the reading met one.
struct Reading {
  int64_t numbers = 0;
  std::optional<int> status;
};

Reading read_list(const ScopedTempDir& dir) {
  Reading reading;
  try {
    ListFile list(ListFile::Mode::read_only, dir.store());
    int64_t value = 0;
    while (list.next(value)) ++reading.numbers;
  } catch (const ListError& error) {
    reading.status = ending_for(error).status;
  }
  return reading;
}

// '/' and ':' border the digits in ASCII; the word-wise test for digits
// must still stop at them, whether they fall in the first eight bytes of the
// number or in the next eight.
TEST(ListReaderSlips, ByteNextToTheDigitsInsideANumberIsDamage) {
  const std::string digits = "1234567890123456";
  for (char bad : {'/', ':'}) {
    for (size_t at : {1u, 7u, 8u, 12u, 15u}) {
      std::string number = digits;
      number[at] = bad;
      SCOPED_TRACE(number);
      ScopedTempDir dir;
      // Numbers follow, so that the damaged one lies well inside the buffer.
      write_file(dir.path() / "liste1.txt",
                 "2 3 5 7 " + number + " 11 13 17 19 23 29 31 37 41 43 47 53 ");
      Reading reading = read_list(dir);
      EXPECT_EQ(reading.numbers, 4);
      EXPECT_EQ(reading.status, kExitFiles);
    }
  }
}

// Reads the list through, taking an interruption once `raise_after` numbers
// are read, and leaves the process with the status of the program's end, or
// 0 when the reading reached the end of the list.
[[noreturn]] void read_through_interrupted(const ScopedTempDir& dir, int64_t raise_after) {
  try {
    ListFile list(ListFile::Mode::read_only, dir.store());
    int64_t value = 0;
    int64_t read = 0;
    while (list.next(value)) {
      if (++read == raise_after) signals::raise(SIGTERM);
    }
  } catch (const ProgramEnd& end) {
    std::_Exit(end.status);
  }
  std::_Exit(0);
}

// A browsing query reads the list from its start: a list of several MiB
// takes a while, and an interruption must not wait for its end.
TEST(ListReaderSlips, InterruptionEndsTheReadingOfALongListBeforeItsEnd) {
  ScopedTempDir dir;
  std::string text;
  for (int i = 0; i < 500000; ++i) text += "1000003 ";  // 4 MB
  write_file(dir.path() / "liste1.txt", text);
  EXPECT_EXIT(read_through_interrupted(dir, 1000), ::testing::ExitedWithCode(128 + SIGTERM), "");
}

}  // namespace
