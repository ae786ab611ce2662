// The one check of a run's outcome: its standard output, standard error,
// exit status and both list files against what is expected, every
// difference told in one failure.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialogue.h"

namespace dialogue {

// What a run must leave behind.
struct Expected {
  std::string out;
  std::optional<std::string> liste;   // nullopt: liste1.txt must be absent
  std::optional<std::string> header;  // nullopt: NN1.txt must be absent
  int status = 1;
  std::optional<std::string> err = "";  // nullopt: checked apart by the test
};

// Success when the outcome is the expected one, the program ending by
// itself in time; otherwise every difference, each told once.
testing::AssertionResult matches(const Outcome& outcome, const Expected& expected);

}  // namespace dialogue
