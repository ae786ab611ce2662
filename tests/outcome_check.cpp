// The outcome check: each part of a run compared with what is expected, and
// a text of every difference, where two texts part shown with a little of
// each around it.
#include "outcome_check.h"

#include <algorithm>

namespace dialogue {
namespace {

// Where two texts part, with a little of each around it.
std::string difference(const std::string& expected, const std::string& got) {
  size_t at = std::mismatch(expected.begin(), expected.end(), got.begin(), got.end()).first -
              expected.begin();
  size_t from = at < 40 ? 0 : at - 40;
  return "first difference at byte " + std::to_string(at) + " (of " +
         std::to_string(expected.size()) + " expected, " + std::to_string(got.size()) +
         " got): expected \"" + expected.substr(from, 120) + "\", got \"" + got.substr(from, 120) +
         "\"";
}

std::string file_text(const std::optional<std::string>& file) {
  if (!file) return "absent";
  std::string text(1, '"');
  text += file->substr(0, 200);
  text += file->size() > 200 ? "...\"" : "\"";
  return text;
}

void compare_file(const char* name, const std::optional<std::string>& expected,
                  const std::optional<std::string>& got, std::string& report) {
  if (expected == got) return;
  report += std::string("\n") + name + ": expected " + file_text(expected) + ", got " +
            file_text(got);
  if (expected && got) report += "; " + difference(*expected, *got);
}

}  // namespace

testing::AssertionResult matches(const Outcome& outcome, const Expected& expected) {
  std::string report;
  if (outcome.timed_out) report += "\nthe program was still running at the deadline";
  if (outcome.signal != 0) report += "\nsignal " + std::to_string(outcome.signal) + " ended it";
  if (outcome.status != expected.status) {
    report += "\nstatus " + std::to_string(outcome.status) + " instead of " +
              std::to_string(expected.status);
  }
  if (outcome.out != expected.out) {
    report += "\nstandard output: " + difference(expected.out, outcome.out);
  }
  if (expected.err && outcome.err != *expected.err) {
    report += "\nstandard error: " + difference(*expected.err, outcome.err);
  }
  compare_file("liste1.txt", expected.liste, outcome.liste, report);
  compare_file("NN1.txt", expected.header, outcome.header, report);
  if (report.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the run differs from what is expected:" << report;
}

}  // namespace dialogue
