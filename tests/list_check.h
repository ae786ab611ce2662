// Independent checks of the two list files after runs that were interrupted,
// killed, cut short by a write failure or raced by another program: a plain
// sieve of Eratosthenes gives the consecutive primes that liste1.txt must hold
// and that NN1.txt must count, however long the list grew; and a next start in
// the same directory that must accept both files as they are.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "live_run.h"
#include "primes_reference.h"
#include "temp_dir.h"

namespace list_check {

// The size of liste1.txt in `dir` in bytes; -1 when it is absent. A growing
// size tells that an extension is under way.
inline int64_t list_size(const ScopedTempDir& dir) {
  struct stat info;
  return ::stat(dir.file("liste1.txt").c_str(), &info) == 0 ? info.st_size : -1;
}

// The first `count` of `primes` written as liste1.txt holds them.
inline std::string list_text(const std::vector<int64_t>& primes, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += std::to_string(primes[i]) + ' ';
  return text;
}

// The numbers of a list text, when it is decimal numbers each followed by
// exactly one blank; nullopt otherwise.
inline std::optional<std::vector<int64_t>> numbers_of(const std::string& text) {
  std::vector<int64_t> numbers;
  int64_t value = 0;
  bool in_number = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (c == '0' && !in_number) return std::nullopt;  // a leading zero
      value = value * 10 + (c - '0');
      in_number = true;
    } else if (c == ' ' && in_number) {
      numbers.push_back(value);
      value = 0;
      in_number = false;
    } else {
      return std::nullopt;
    }
  }
  if (in_number) return std::nullopt;
  return numbers;
}

// Whether liste1.txt holds exactly the first n primes, each followed by one
// blank, and NN1.txt is exactly "n p" with p the last of them. On success,
// `count` (when given) receives n.
inline testing::AssertionResult consistent(const std::optional<std::string>& liste,
                                           const std::optional<std::string>& header,
                                           int64_t* count = nullptr) {
  if (!liste || !header) return testing::AssertionFailure() << "a list file is missing";
  std::optional<std::vector<int64_t>> numbers = numbers_of(*liste);
  if (!numbers || numbers->size() < 2) {
    return testing::AssertionFailure() << "liste1.txt is not numbers each followed by one blank";
  }
  std::vector<int64_t> primes = reference_primes<int64_t>(
      *std::max_element(numbers->begin(), numbers->end()));
  for (size_t i = 0; i < numbers->size(); ++i) {
    if (i >= primes.size() || (*numbers)[i] != primes[i]) {
      return testing::AssertionFailure()
             << "liste1.txt holds " << (*numbers)[i] << " at rank " << i + 1 << " instead of "
             << (i < primes.size() ? std::to_string(primes[i]) : "nothing");
    }
  }
  std::string expected = std::to_string(numbers->size()) + " " + std::to_string(numbers->back());
  if (*header != expected) {
    return testing::AssertionFailure()
           << "NN1.txt holds \"" << *header << "\" for a list of " << expected;
  }
  if (count != nullptr) *count = static_cast<int64_t>(numbers->size());
  return testing::AssertionSuccess();
}

// Whether the list files of `dir` are consistent (as above).
inline testing::AssertionResult consistent(const ScopedTempDir& dir, int64_t* count = nullptr) {
  return consistent(dir.read("liste1.txt"), dir.read("NN1.txt"), count);
}

// Starts the program in `dir` and quits at once: it must find nothing to
// repair (nothing on standard error) and leave both files byte for byte as
// they were.
inline testing::AssertionResult quiet_restart(const ScopedTempDir& dir) {
  std::optional<std::string> liste = dir.read("liste1.txt");
  std::optional<std::string> header = dir.read("NN1.txt");
  live::Run run({.directory = dir.path(), .input = "0\n"});
  live::Ending ending = run.finish(live::milliseconds(60000));
  if (ending.status != 1 || run.out() != texts::main_menu() || !run.err().empty()) {
    return testing::AssertionFailure() << "the next start ended with status " << ending.status
                                       << " and said on standard error: " << run.err();
  }
  if (dir.read("liste1.txt") != liste || dir.read("NN1.txt") != header) {
    return testing::AssertionFailure() << "the next start changed the list files";
  }
  return testing::AssertionSuccess();
}

}  // namespace list_check
