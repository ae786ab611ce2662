// The rewrites of NN1.txt batched inside a locked unit of work: many commits,
// few rewrites, yet a program that looks at NN1.txt without the lock sees the
// list grow during long work, never a header ahead of the list, and the last
// commit on disk before the lock is released.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "primelist/file_system.h"
#include "primelist/list_file.h"
#include "primelist/suivant.h"
#include "primelist/unit.h"
#include "primes_reference.h"
#include "temp_dir.h"

namespace {

bool lock_is_free(const ScopedTempDir& dir) {
  int other = list_fs::open(dir.disk(), kListPath, O_RDONLY | O_CLOEXEC);
  bool free = ::flock(other, LOCK_EX | LOCK_NB) == 0;
  ::close(other);
  return free;
}

TEST(HeaderBatch, FewRewritesYetAnUnlockedLookSeesTheListGrow) {
  ScopedTempDir dir;
  dir.write("liste1.txt", "2 3 ");
  dir.write("NN1.txt", "2 3");
  ListFile list(ListFile::Mode::read_append, dir.store());
  Header header;
  {
    Unit unit(list);
    header = unit.header();
    // One prime and one commit per step, as walks that each append one
    // prime; NN1.txt is looked at after every commit, without the lock, until
    // it shows progress (a rewrite due to the clock) while the lock is still
    // held.
    std::set<int64_t> seen_counts;
    int64_t commits = 0;
    std::optional<Header> on_disk;
    for (; commits < 20000000; ++commits) {
      suivant(list, header.last, header.count);
      unit.commit(header);
      on_disk = read_header(dir.disk());
      ASSERT_TRUE(on_disk.has_value());
      ASSERT_LE(on_disk->count, header.count) << "NN1.txt counts primes not yet committed";
      seen_counts.insert(on_disk->count);
      if (on_disk->count > 2) break;
    }
    ASSERT_GT(on_disk->count, 2) << "no rewrite of NN1.txt during " << commits << " commits";
    EXPECT_FALSE(lock_is_free(dir));
    // What an unlocked look found is a header the list agrees with.
    const std::string listed = list_text_up_to(static_cast<uint64_t>(on_disk->last));
    EXPECT_EQ(std::count(listed.begin(), listed.end(), ' '), on_disk->count);
    EXPECT_LT(seen_counts.size() * 100, static_cast<size_t>(commits))
        << "NN1.txt was rewritten at nearly every commit";
    // A few more commits, then the end of the unit: the last one is on disk.
    for (int i = 0; i < 10; ++i) {
      suivant(list, header.last, header.count);
      unit.commit(header);
    }
  }
  EXPECT_EQ(read_header(dir.disk()), header);
  EXPECT_TRUE(lock_is_free(dir));
}

// A clock that stands still: no rewrite of NN1.txt is ever due by it, on a
// machine however slow.
struct StoppedClock : Clock {
  double seconds() const override { return 1000; }
};

// A unit of work that the program's end interrupts after a commit whose
// rewrite of NN1.txt was put off (the last one is younger than 250 ms): the
// way out writes the committed header before the lock is released.
TEST(HeaderBatch, AnInterruptedUnitWritesTheCommitThatWaited) {
  ScopedTempDir dir;
  dir.write("liste1.txt", "2 3 ");
  dir.write("NN1.txt", "2 3");
  const StoppedClock stopped;
  struct ProgramEnds {};
  Header header;
  {
    ListFile list(ListFile::Mode::read_append, ListStore(quiet_events(), dir.disk(), stopped));
    try {
      Unit unit(list);
      header = unit.header();
      for (int i = 0; i < 5; ++i) suivant(list, header.last, header.count);
      unit.commit(header);
      ASSERT_EQ(read_header(dir.disk()), (Header{2, 3})) << "the rewrite was not put off";
      // The program ends here, at a safe point, before the unit's end.
      throw ProgramEnds{};
    } catch (const ProgramEnds&) {
    }
  }
  EXPECT_EQ(read_header(dir.disk()), (Header{7, 17}));
  EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 7 11 13 17 ");
  EXPECT_TRUE(lock_is_free(dir));
}

}  // namespace
