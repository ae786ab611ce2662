// What every test file shares about time and chance: the patience that
// guards a wait against a hang (never a verdict on the machine's speed), and
// the seed of a randomized test, printed so that a failing run replays.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <string>

// How long a test waits for an event before it calls the program hung. A
// wait ends at the event: on a quiet machine this bound is never reached.
inline constexpr std::chrono::milliseconds kPatience{300000};

// A whole number from the environment variable `name`, or `otherwise` when
// it is unset; a value that is not a whole number fails the test.
inline uint64_t from_environment(const char* name, uint64_t otherwise) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return otherwise;
  uint64_t value = 0;
  auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
  if (error != std::errc() || *end != '\0') {
    ADD_FAILURE() << name << " is not a whole number: " << text;
  }
  return value;
}

// The seed of a randomized test: `name`'s value when it is set, else a
// fresh one. Printed with the variable that replays it.
inline uint64_t seed_from_environment(const char* name) {
  const uint64_t fresh = (static_cast<uint64_t>(std::random_device{}()) << 32) |
                         std::random_device{}();
  const uint64_t seed = from_environment(name, fresh);
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::cout << (test != nullptr ? test->name() : "test") << ": random seed " << seed << " (" << name
            << " replays it)" << std::endl;
  return seed;
}
