// A write to liste1.txt that fails during a large extension ends the program
// with status 2 and one French sentence: end to end through the file size
// limit of the process (RLIMIT_FSIZE), and in-process through a write that
// runs out of room (ENOSPC). Every prime whose bytes reached the file stays in
// it and is counted, a number cut off is removed, nothing is left to repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "core/program_end.h"
#include "dialogue.h"
#include "expected_texts.h"
#include "faulty_disk.h"
#include "list_check.h"
#include "live_run.h"
#include "outcome_check.h"
#include "primelist/list_file.h"
#include "primelist/suivant.h"
#include "primelist/unit.h"
#include "primes_reference.h"
#include "store_ending.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;
using namespace texts;

constexpr int64_t kSeeded = 9592;  // the primes below 100000, listed at the start

// The primes up to 3,000,000 and the length of the list text of the first n
// of them, for every n.
struct Primes {
  std::vector<int64_t> primes = reference_primes<int64_t>(3000000);
  std::vector<int64_t> lengths = text_lengths(primes);

  static std::vector<int64_t> text_lengths(const std::vector<int64_t>& primes) {
    std::vector<int64_t> lengths{0};
    for (int64_t p : primes) lengths.push_back(lengths.back() + num(p).size() + 1);
    return lengths;
  }
  // How many primes fit whole in `bytes`.
  int64_t fitting(int64_t bytes) const {
    return std::upper_bound(lengths.begin(), lengths.end(), bytes) - lengths.begin() - 1;
  }
};

const Primes& primes() {
  static const Primes all;
  return all;
}

struct Case {
  const char* what;
  int64_t limit;     // bytes the list may reach
  bool after_blank;  // the limit falls just after the blank of a prime
};

std::vector<Case> cases() {
  const std::vector<int64_t>& lengths = primes().lengths;
  return {
      {"the limit cuts a number in two", lengths[kSeeded] + 150000, false},
      {"the limit falls just after a blank", lengths[20000], true},
      {"no room for a single prime", lengths[kSeeded], true},
  };
}

void seed(const ScopedTempDir& dir) {
  const Primes& all = primes();
  dir.write("liste1.txt", list_check::list_text(all.primes, kSeeded));
  dir.write("NN1.txt", num(kSeeded) + " " + num(all.primes[kSeeded - 1]));
}

// The primes that fit under the case's limit, and not one more.
int64_t fits(const Case& c) {
  int64_t count = primes().fitting(c.limit);
  EXPECT_LT(count, static_cast<int64_t>(primes().primes.size()));
  EXPECT_EQ(primes().lengths[count] == c.limit, c.after_blank);
  return count;
}

TEST(WriteFailure, FileSizeLimitKeepsAndCountsEveryWholePrimeWritten) {
  const std::vector<int64_t>& all = primes().primes;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    seed(dir);
    // A growth whose end is not known beforehand (a growth to a known end
    // that cannot fit is refused before it starts): the walk of the piece
    // 1000003^2 of [4] [1] goes one prime at a time to 1000003.
    live::Run run({.directory = dir.path(),
                   .input = "4\n1\n1000006000009\n0\n0\n0\n",
                   .file_size_limit = c.limit});
    live::Ending ending = run.finish(kPatience);
    int64_t count = fits(c);
    EXPECT_TRUE(dialogue::matches(dialogue::outcome_of(run, ending, dir),
                                  {.out = main_menu() + concat_menu() + kNumberPrompt,
                                   .liste = list_check::list_text(all, count),
                                   .header = num(count) + " " + num(all[count - 1]),
                                   .status = 2,
                                   .err = list_write_failed(kFileSizeReason)}));
    EXPECT_TRUE(list_check::quiet_restart(dir));
  }
}

// --- In-process: a disk with little room left for the list's appends ---------

// Extends the list of `store` as far as [=3000000] would, in a unit of work
// with its commit; the end of the program it raises, once the list has saved
// itself on the way out.
std::optional<ProgramEnd> extend_to_3000000(const ListStore& store) {
  return ending_of([&] {
    ListFile list(ListFile::Mode::read_append, store);
    Unit unit(list);
    Header header = unit.header();
    while (header.count < 3000000) suivant(list, header.last, header.count);
    unit.commit(header);
  });
}

TEST(WriteFailure, DiskFullKeepsAndCountsEveryWholePrimeWrittenInProcess) {
  const std::vector<int64_t>& all = primes().primes;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    seed(dir);
    FaultyDisk disk(dir);
    disk.leave_room(c.limit - primes().lengths[kSeeded]);
    const std::optional<ProgramEnd> end = extend_to_3000000(disk.store());
    ASSERT_TRUE(end.has_value()) << "the extension went through";
    EXPECT_EQ(end->status, 2);
    EXPECT_EQ(end->sentence + "\n", list_write_failed(kDiskFullReason));
    int64_t count = fits(c);
    EXPECT_EQ(dir.read("liste1.txt"), list_check::list_text(all, count));
    EXPECT_EQ(dir.read("NN1.txt"), num(count) + " " + num(all[count - 1]));
    EXPECT_TRUE(list_check::quiet_restart(dir));
  }
}

}  // namespace
