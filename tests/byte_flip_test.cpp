// Bytes flipped anywhere in a canonical list, then a random operation, then
// the full check (--verifier), on the real binary: either a run stopped with
// both files as they were before it, or the list ends as exactly the
// consecutive primes that its header counts. What an operation appended is
// always the true primes: a damaged number never spreads. The seed is
// printed, so that a failing round can be run again.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "list_check.h"
#include "live_run.h"
#include "primes_reference.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;

constexpr int kRounds = 40;
constexpr int64_t kSeededLimit = 200000;
const char* const kSeededHeader = "17984 199999";

// The true list, longer than any operation below makes it.
const std::string& true_list() {
  static const std::string list = list_text_up_to(17200000);  // p(1,100,000) = 17,144,489
  return list;
}

const std::string& seeded_list() {
  static const std::string list = list_text_up_to(kSeededLimit);
  return list;
}

struct Operation {
  const char* what;
  std::string input;
};

const Operation kOperations[] = {
    {"growth", "2\n=1100000\n=0\n0\n"},
    {"range scan", "3\n15900000\n15930000\n1\n0\n"},
    {"factorisation", "1\n15912121\n0\n0\n"},
    {"browse by rank", "2\n*\n1\n550\n0\n0\n0\n"},
    {"browse by value", "2\n*\n2\n150000\n0\n0\n0\n"},
    {"twin primes", "2\n*\n5\n1\n200000\n2\n2\n0\n0\n0\n"},
};

// Bytes a damaged disk or a careless hand may leave.
constexpr char kBytes[] = {'0', '1', '3', '7', '9', ' ', '\0', '\n', 'x', '\xff'};

std::string flipped(std::mt19937& random, int flips) {
  std::string list = seeded_list();
  for (int i = 0; i < flips; ++i) {
    list[random() % list.size()] = kBytes[random() % sizeof kBytes];
  }
  return list;
}

struct Files {
  std::optional<std::string> liste, header;
  bool operator==(const Files&) const = default;
};

Files files_of(const ScopedTempDir& dir) { return {dir.read("liste1.txt"), dir.read("NN1.txt")}; }

// Runs the program in `dir`; true when it ended normally, false when it
// stopped with status 2 (then with both files as they were).
bool run_and_judge(const ScopedTempDir& dir, const live::Options& options, int normal_status) {
  const Files before = files_of(dir);
  live::Run run(options);
  live::Ending ending = run.finish(kPatience);
  if (ending.status == 2) {
    EXPECT_TRUE(files_of(dir) == before) << "a refused run changed the files; " << run.err();
    EXPECT_EQ(run.err().find("terminate"), std::string::npos) << run.err();
    return false;
  }
  EXPECT_EQ(ending.status, normal_status) << run.err();
  return true;
}

TEST(ByteFlip, ADamagedListIsHealedOrRefusedAndNeverSpreads) {
  const uint64_t seed = seed_from_environment("PREMIERS_FLIP_SEED");
  std::mt19937 random(static_cast<unsigned>(seed));
  for (int round = 0; round < kRounds; ++round) {
    const Operation& op = kOperations[random() % std::size(kOperations)];
    const int flips = 1 + static_cast<int>(random() % 3);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) + ", " +
                 op.what + ", " + std::to_string(flips) + " bytes flipped");
    ScopedTempDir dir;
    dir.write("liste1.txt", flipped(random, flips));
    dir.write("NN1.txt", kSeededHeader);
    if (!run_and_judge(dir, {.directory = dir.path(), .input = op.input, .output_discarded = true},
                       1)) {
      continue;
    }
    // Whatever the operation appended past the seeded list is the truth.
    const std::string after = dir.read("liste1.txt").value_or("");
    const size_t end = std::min(after.size(), true_list().size());
    const auto differ = std::mismatch(
        after.begin() + static_cast<ptrdiff_t>(seeded_list().size()),
        after.begin() + static_cast<ptrdiff_t>(end),
        true_list().begin() + static_cast<ptrdiff_t>(seeded_list().size()));
    EXPECT_TRUE(after.size() <= true_list().size() && differ.first == after.begin() + end)
        << "an operation appended something else than the next primes, from byte "
        << differ.first - after.begin();
    if (!run_and_judge(dir, {.directory = dir.path(), .arguments = {"--verifier"}}, 0)) continue;
    // A blank flipped to other white space still separates two primes.
    std::string liste = dir.read("liste1.txt").value_or("");
    for (char& c : liste) {
      if (c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f') c = ' ';
    }
    EXPECT_TRUE(list_check::consistent(liste, dir.read("NN1.txt")));
  }
}

}  // namespace
