// The way out of a unit of work on liste1.txt, watched from inside the list's
// write: the appended primes reach the file while the unit still holds the
// lock and before NN1.txt counts them, whether the unit commits or the
// program ends under it; and a write that fails leaves counted exactly the
// primes whose blank reached the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/program_end.h"
#include "faulty_disk.h"
#include "primelist/file_system.h"
#include "primelist/list_error.h"
#include "primelist/list_file.h"
#include "primelist/list_store.h"
#include "primelist/suivant.h"
#include "primelist/unit.h"
#include "primes_reference.h"
#include "recorded_events.h"
#include "store_ending.h"
#include "temp_dir.h"

namespace {

// What the list's write saw each time it was called.
struct WriteSeen {
  bool lock_free;   // another open file could take the lock
  int64_t listed;   // numbers in liste1.txt followed by their blank
  int64_t counted;  // the count of NN1.txt
};

int64_t blanks(const std::string& text) { return std::count(text.begin(), text.end(), ' '); }

// The header that counts the numbers of a list text "2 3 ... p ": "count p".
std::string header_of(const std::string& list) {
  const std::string numbers = list.substr(0, list.size() - 1);
  return std::to_string(blanks(list)) + " " + numbers.substr(numbers.rfind(' ') + 1);
}

// A look at both files of `dir` and at the lock, as the list's write is
// about to be made.
WriteSeen look(const ScopedTempDir& dir) {
  WriteSeen seen{};
  int other = list_fs::open(dir.disk(), kListPath, O_RDONLY | O_CLOEXEC);
  seen.lock_free = ::flock(other, LOCK_EX | LOCK_NB) == 0;
  ::close(other);
  seen.listed = blanks(dir.read("liste1.txt").value_or(""));
  std::optional<Header> header = parse_header(dir.read("NN1.txt").value_or(""));
  seen.counted = header ? header->count : -1;
  return seen;
}

// How a unit of work that appended primes ends.
enum class WayOut {
  commit_then_end,           // the operation finishes: a commit, the unit's end, the list goes
  program_ends,              // the program ends under the unit, before any commit
  commit_then_program_ends,  // more primes appended after a commit, then the program ends
  end_without_commit,        // the unit ends normally, its appends never committed
};

struct WayOutCase {
  const char* what;
  WayOut way;
};

TEST(ListWayOut, AppendsReachTheFileUnderTheLockBeforeTheHeaderCountsThem) {
  const WayOutCase cases[] = {
      {"commit, then end", WayOut::commit_then_end},
      {"the program ends before the commit", WayOut::program_ends},
      {"the program ends after a commit and more appends", WayOut::commit_then_program_ends},
      {"the unit ends without a commit", WayOut::end_without_commit},
  };
  constexpr int kSteps = 6;
  struct ProgramEnds {};  // thrown at a safe point, as the program's end is
  for (const WayOutCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    std::vector<WriteSeen> seen_at_writes;
    write_file(dir.path() / "liste1.txt", "2 3 ");
    write_file(dir.path() / "NN1.txt", "2 3");
    {
      FaultyDisk disk(dir);
      disk.before_write = [&] { seen_at_writes.push_back(look(dir)); };
      ListFile list(ListFile::Mode::read_append, disk.store());
      try {
        Unit unit(list);
        Header header = unit.header();
        for (int i = 0; i < kSteps / 2; ++i) suivant(list, header.last, header.count);
        if (c.way == WayOut::commit_then_program_ends) unit.commit(header);
        for (int i = kSteps / 2; i < kSteps; ++i) suivant(list, header.last, header.count);
        if (c.way == WayOut::program_ends || c.way == WayOut::commit_then_program_ends) {
          throw ProgramEnds{};
        }
        if (c.way == WayOut::commit_then_end) unit.commit(header);
      } catch (const ProgramEnds&) {
      }
    }
    ASSERT_FALSE(seen_at_writes.empty());
    for (const WriteSeen& seen : seen_at_writes) {
      EXPECT_FALSE(seen.lock_free) << "the lock was released before the appends were written";
      EXPECT_LE(seen.counted, seen.listed) << "NN1.txt counted primes not yet in liste1.txt";
    }
    const std::string expected = list_text_up_to(19);  // 2, 3 and the six primes appended
    EXPECT_EQ(read_file(dir.path() / "liste1.txt"), expected);
    EXPECT_EQ(read_file(dir.path() / "NN1.txt"), header_of(expected));
  }
}

// A write that fails after any number of bytes of the appends: the primes
// whose blank reached the file stay and are counted, the rest of a cut number
// is removed, and the program ends with status 2.
TEST(ListWayOut, FailedWriteCountsExactlyThePrimesWhoseBlankWasWritten) {
  const std::string start = "2 3 ";
  const std::string appended = list_text_up_to(31).substr(start.size());  // "5 7 ... 31 "
  const int64_t steps = blanks(appended);
  for (size_t room = 0; room < appended.size(); ++room) {
    SCOPED_TRACE("room for " + std::to_string(room) + " bytes of \"" + appended + "\"");
    ScopedTempDir dir;
    write_file(dir.path() / "liste1.txt", start);
    write_file(dir.path() / "NN1.txt", "2 3");
    FaultyDisk disk(dir);
    disk.leave_room(static_cast<int64_t>(room));
    const std::optional<ProgramEnd> ending = ending_of([&] {
      // The extension step itself writes the appends when it reads the list
      // up to them.
      ListFile list(ListFile::Mode::read_append, disk.store());
      Unit unit(list);
      Header header = unit.header();
      for (int64_t i = 0; i < steps; ++i) suivant(list, header.last, header.count);
      unit.commit(header);
    });
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->status, kExitFiles);
    // What the file keeps: up to the last blank that was written.
    const std::string written = start + appended.substr(0, room);
    const std::string kept = written.substr(0, written.rfind(' ') + 1);
    EXPECT_EQ(read_file(dir.path() / "liste1.txt"), kept);
    EXPECT_EQ(read_file(dir.path() / "NN1.txt"), header_of(kept));
  }
}

// A write that fails while the list saves itself on a way out (an exception
// leaving the unit of work) is reported to the events, for main to end the
// program with it; it is never lost.
TEST(ListWayOut, AWriteThatFailsOnTheWayOutIsReportedToTheEvents) {
  ScopedTempDir dir;
  write_file(dir.path() / "liste1.txt", "2 3 ");
  write_file(dir.path() / "NN1.txt", "2 3");
  RecordedEvents events;
  struct Stop {};
  {
    FaultyDisk disk(dir);
    disk.leave_room(0);  // the disk is full
    EXPECT_THROW(
        {
          ListFile list(ListFile::Mode::read_append, disk.store(events));
          Unit unit(list);
          suivant(list, unit.header().last, unit.header().count);  // waits in memory
          throw Stop{};
        },
        Stop);
  }
  ASSERT_TRUE(events.failure.has_value()) << "the failed write went unreported";
  EXPECT_EQ(events.failure->fault, ListFault::append_failed);
  EXPECT_EQ(events.failure->error, ENOSPC);
  EXPECT_EQ(*dir.read("liste1.txt"), "2 3 ");
  EXPECT_EQ(*dir.read("NN1.txt"), "2 3");
}

// A unit that ends normally but cannot rewrite NN1.txt at its end stops the
// program and says why: the failure is thrown, not merely reported as on a
// way out.
TEST(ListWayOut, AHeaderThatCannotBeWrittenWhenTheUnitEndsIsThrown) {
  ScopedTempDir dir;
  write_file(dir.path() / "liste1.txt", "2 3 ");
  write_file(dir.path() / "NN1.txt", "2 3");
  RecordedEvents events;
  const std::optional<ProgramEnd> ending = ending_of([&] {
    ListFile list(ListFile::Mode::read_append, dir.store(events));
    Unit unit(list);
    suivant(list, unit.header().last, unit.header().count);
    unit.commit(unit.header());
    // NN1.txt becomes a directory before the unit's end rewrites it.
    std::filesystem::remove(dir.file("NN1.txt"));
    std::filesystem::create_directory(dir.file("NN1.txt"));
  });
  ASSERT_TRUE(ending.has_value()) << "the unit ended as if NN1.txt had been written";
  EXPECT_EQ(ending->status, kExitFiles);
  EXPECT_NE(ending->sentence.find("NN1.txt n'a pas pu etre mis a jour"), std::string::npos)
      << ending->sentence;
  EXPECT_EQ(events.said, "");
  EXPECT_FALSE(events.failure.has_value());
  EXPECT_EQ(*dir.read("liste1.txt"), "2 3 5 ");
}

}  // namespace
