// The list store's failure paths, in process through a faulty disk: a read
// or a write cut short, a write that puts no byte, an interrupted call, an
// open or a lock the system refuses, a file system that tells no size. Each
// case names what the store must throw or return, and both files' bytes
// afterwards: a failure is never taken for success nor for another
// failure, and no sound prime is dropped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/list_error_text.h"
#include "faulty_disk.h"
#include "primelist/agreement.h"
#include "primelist/checked_reading.h"
#include "primelist/growth_cost.h"
#include "primelist/header.h"
#include "primelist/heal.h"
#include "primelist/list_error.h"
#include "primelist/list_file.h"
#include "primelist/startup.h"
#include "primelist/suivant.h"
#include "primelist/unit.h"
#include "primes_reference.h"
#include "recorded_events.h"
#include "temp_dir.h"

namespace {

using Call = FaultyDisk::Call;
using namespace std::string_literals;

// Both list files; nullopt: missing.
struct Files {
  std::optional<std::string> liste;
  std::optional<std::string> header;
};

// The ListError a case expects, field by field.
struct Thrown {
  ListFault fault;
  int error = 0;
  std::string file = "liste1.txt";
  int64_t rewritten = 0;  // numbers a healing rewrote before it stopped
  int64_t rank = 0;       // where it stopped
};

struct Case {
  const char* what;
  Files before;
  std::function<void(FaultyDisk&)> fault;
  // The work on the store: what it returns, as text.
  std::function<std::string(ListStore&)> work;
  std::optional<Thrown> thrown;  // nullopt: the work returns
  std::string returned;          // what it returns then
  Files after;
  int64_t waits = 0;  // waits for the lock reported
};

std::string text(Header header) {
  return std::to_string(header.count) + " " + std::to_string(header.last);
}

std::string text(const std::optional<Header>& header) { return header ? text(*header) : "none"; }

void run_case(const Case& c) {
  SCOPED_TRACE(c.what);
  ScopedTempDir dir;
  if (c.before.liste) dir.write("liste1.txt", *c.before.liste);
  if (c.before.header) dir.write("NN1.txt", *c.before.header);
  RecordedEvents events;
  FaultyDisk disk(dir);
  c.fault(disk);
  ListStore store = disk.store(events);
  try {
    const std::string returned = c.work(store);
    if (c.thrown) ADD_FAILURE() << "nothing was thrown; the work returned " << returned;
    EXPECT_EQ(returned, c.returned);
  } catch (const ListError& e) {
    const std::string sentence = ending_for(e).sentence;
    if (!c.thrown) {
      ADD_FAILURE() << "thrown: " << sentence;
    } else {
      EXPECT_EQ(e.fault, c.thrown->fault) << sentence;
      EXPECT_EQ(e.error, c.thrown->error) << sentence;
      EXPECT_EQ(e.file, c.thrown->file) << sentence;
      EXPECT_EQ(e.rewritten, c.thrown->rewritten) << sentence;
      EXPECT_EQ(e.rank, c.thrown->rank) << sentence;
    }
  }
  EXPECT_EQ(dir.read("liste1.txt"), c.after.liste);
  EXPECT_EQ(dir.read("NN1.txt"), c.after.header);
  EXPECT_EQ(events.waits, c.waits);
}

std::string start_up(ListStore& store) { return text(prepare_list_files(store)); }

// Makes `name` a FIFO the first time the store opens it, after the store
// looked at it: another program replacing it then.
std::function<void(FaultyDisk&)> fifo_at_open(const char* name) {
  return [name](FaultyDisk& disk) {
    disk.before_open = [&disk, name, done = false](const char* opened) mutable {
      if (done || std::string_view(opened) != name) return;
      done = true;
      const std::string path = disk.directory() / name;
      if (::unlink(path.c_str()) != 0 || ::mkfifo(path.c_str(), 0600) != 0) {
        ADD_FAILURE() << "no FIFO made at " << path;
      }
    };
  };
}

// Start-up creates the files, checks that they agree, and repairs them.
TEST(StoreFaults, AStartUpThatMeetsAFaultSaysWhichAndLosesNoPrime) {
  const Files sound{"2 3 5 7 ", "4 7"};
  const Case cases[] = {
      {"the list's first bytes written short at its creation",
       {},
       [](FaultyDisk& disk) { disk.leave_room(2); },
       start_up,
       Thrown{ListFault::cannot_create},
       "",
       {"2 ", std::nullopt}},
      {"the header cannot be written at the list's creation",
       {},
       [](FaultyDisk& disk) { disk.fail(Call::pwrite, 1, EIO); },
       start_up,
       Thrown{ListFault::cannot_create},
       "",
       {"2 3 ", std::nullopt}},
      // The opens of start-up: the list's existence, the header's, then
      // the header read and the list looked at by the agreement check.
      {"liste1.txt may not be read (EACCES): never taken for missing", sound,
       [](FaultyDisk& disk) { disk.fail(Call::open, 1, EACCES, 1); }, start_up,
       Thrown{ListFault::unreadable}, "", sound},
      // Looked at, then replaced before it is opened: the FIFO reads as empty.
      {"liste1.txt replaced by a FIFO",
       sound,
       fifo_at_open("liste1.txt"),
       start_up,
       Thrown{ListFault::not_a_file},
       "",
       {"", "4 7"}},
      {"NN1.txt's existence cannot be told (EIO)", sound,
       [](FaultyDisk& disk) { disk.fail(Call::open, 2, EIO, 1); }, start_up,
       Thrown{ListFault::read_failed, EIO, "NN1.txt"}, "", sound},
      {"NN1.txt cannot be opened to be read (EIO)", sound,
       [](FaultyDisk& disk) { disk.fail(Call::open, 3, EIO, 1); }, start_up,
       Thrown{ListFault::read_failed, EIO, "NN1.txt"}, "", sound},
      {"liste1.txt cannot be opened by the agreement check (EMFILE)", sound,
       [](FaultyDisk& disk) { disk.fail(Call::open, 4, EMFILE, 1); }, start_up,
       Thrown{ListFault::read_failed, EMFILE}, "", sound},
      // The repair writes "2 3 " anew after a power cut that left the new
      // list unwritten.
      {"the repair's \"2 3 \" written short",
       {"\0\0\0\0"s, "2 3"},
       [](FaultyDisk& disk) { disk.leave_room(2); },
       start_up,
       Thrown{ListFault::repair_unwritable, ENOSPC},
       "",
       {"2 ", "2 3"}},
      // The file-size limit cuts the write short; the next write fails.
      {"the repair's \"2 3 \" stopped by the file-size limit",
       {"\0\0\0\0"s, "2 3"},
       [](FaultyDisk& disk) {
         disk.cut_short(Call::write, 1, 2, 1);
         disk.fail(Call::write, 2, EFBIG);
       },
       start_up,
       Thrown{ListFault::repair_unwritable, EFBIG},
       "",
       {"2 ", "2 3"}},
      {"the repair's \"2 3 \" written across an interruption",
       {"\0\0\0\0"s, "2 3"},
       [](FaultyDisk& disk) { disk.fail(Call::write, 1, EINTR, 1); },
       start_up,
       std::nullopt,
       "2 3",
       {"2 3 ", "2 3"}},
      {"the repair's blank after the last prime not written (0 bytes)",
       {"2 3 5 7 11", "4 7"},
       [](FaultyDisk& disk) { disk.cut_short(Call::write, 1, 0, 3); },
       start_up,
       Thrown{ListFault::repair_unwritable, ENOSPC},
       "",
       {"2 3 5 7 11", "4 7"}},
      // What a power cut left after the last prime is cut off.
      {"the read of what a power cut left fails (EIO)",
       {"2 3 5 7 \0\0\0"s, "4 7"},
       [](FaultyDisk& disk) { disk.fail(Call::pread, 5, EIO, 1); },
       start_up,
       Thrown{ListFault::read_failed, EIO},
       "",
       {"2 3 5 7 \0\0\0"s, "4 7"}},
      {"the cut of a power cut's NUL bytes refused (EIO)",
       {"2 3 5 7 \0\0\0"s, "4 7"},
       [](FaultyDisk& disk) { disk.fail(Call::ftruncate, 1, EIO); },
       start_up,
       Thrown{ListFault::repair_unwritable, EIO},
       "",
       {"2 3 5 7 \0\0\0"s, "4 7"}},
      {"the repair's blank after the last prime, written",
       {"2 3 5 7 11", "4 7"},
       [](FaultyDisk&) {},
       start_up,
       std::nullopt,
       "5 11",
       {"2 3 5 7 11 ", "5 11"}},
  };
  for (const Case& c : cases) run_case(c);
}

// The cheap agreement check of start-up and of every unit of work.
// NN1.txt replaced by a FIFO that nobody reads, between the look at it and
// its opening for writing (which then fails with ENXIO): refused as what it
// is, never taken for a header that cannot be written.
TEST(StoreFaults, AHeaderReplacedByAFifoIsRefusedAsSuch) {
  const Case c{"NN1.txt replaced by a FIFO",
               {"2 3 5 7 ", "4 7"},
               fifo_at_open("NN1.txt"),
               [](ListStore& store) { return std::to_string(header_write_check(store.disk())); },
               Thrown{ListFault::not_a_file, 0, "NN1.txt"},
               "",
               {"2 3 5 7 ", ""}};
  run_case(c);
}

TEST(StoreFaults, TheAgreementCheckTakesNoFailureForAMissingFileNorAShortReadForTheWholeTail) {
  const Files sound{"2 3 5 7 ", "4 7"};
  const auto agreeing = [](ListStore& store) { return text(agreeing_header(store.disk())); };
  const Case cases[] = {
      {"liste1.txt cannot be opened (EMFILE)", sound,
       [](FaultyDisk& disk) { disk.fail(Call::open, 2, EMFILE, 1); }, agreeing,
       Thrown{ListFault::read_failed, EMFILE}, "", sound},
      {"liste1.txt cannot be opened to find the header's last prime (EIO)", sound,
       [](FaultyDisk& disk) { disk.fail(Call::open, 1, EIO, 1); },
       [](ListStore& store) {
         return last_at_its_offset(store.disk(), Header{4, 7}) ? "at its offset"s : "elsewhere"s;
       },
       Thrown{ListFault::read_failed, EIO}, "", sound},
      // Another program cut the list after "11 " while this one read its
      // tail: the header counts a 13 that the list no longer holds.
      {"the tail read short",
       {"2 3 5 7 11 13 ", "6 13"},
       [](FaultyDisk& disk) { disk.end_reads_at(11); },
       agreeing,
       std::nullopt,
       "none",
       {"2 3 5 7 11 13 ", "6 13"}},
      {"the tail read whole",
       {"2 3 5 7 11 13 ", "6 13"},
       [](FaultyDisk&) {},
       agreeing,
       std::nullopt,
       "6 13",
       {"2 3 5 7 11 13 ", "6 13"}},
  };
  for (const Case& c : cases) run_case(c);
}

// The first 100 primes, the 97 of rank 25 and the 541 of rank 100 written
// wrong, and the list as the healing leaves it.
const std::string& sound_hundred() {
  static const std::string list = list_text_up_to(541);
  return list;
}
std::string damaged_hundred(bool first_healed = false) {
  std::string list = sound_hundred();
  if (!first_healed) list.replace(list.find(" 97 ") + 1, 2, "91");
  list.replace(list.find(" 541 ") + 1, 3, "543");
  return list;
}

std::string heal_all(ListStore& store) {
  const Healing healing = heal_list(store.disk(), 1, 100);
  return std::to_string(healing.rewritten) + " rewritten, ranks " +
         std::to_string(healing.first_rank) + " to " + std::to_string(healing.last_rank);
}

// The healing of a canonical list rewrites its wrong numbers in place.
TEST(StoreFaults, AHealingThatMeetsAFaultSaysHowFarItCame) {
  const Files damaged{damaged_hundred(), "100 541"};
  const Case cases[] = {
      {"written across short writes",
       damaged,
       [](FaultyDisk& disk) { disk.cut_short(Call::pwrite, 1, 1); },
       heal_all,
       std::nullopt,
       "2 rewritten, ranks 25 to 100",
       {sound_hundred(), "100 541"}},
      {"the first write back puts no byte", damaged,
       [](FaultyDisk& disk) { disk.cut_short(Call::pwrite, 1, 0, 3); }, heal_all,
       Thrown{ListFault::heal_unwritable, EIO, "liste1.txt", 0, 25}, "", damaged},
      {"the second write back puts no byte",
       damaged,
       [](FaultyDisk& disk) { disk.cut_short(Call::pwrite, 2, 0, 3); },
       heal_all,
       Thrown{ListFault::heal_unwritable, EIO, "liste1.txt", 1, 100},
       "",
       {damaged_hundred(true), "100 541"}},
      {"the list cannot be opened for writing", damaged,
       [](FaultyDisk& disk) { disk.fail(Call::open, 1, EACCES); }, heal_all,
       Thrown{ListFault::heal_unwritable, EACCES}, "", damaged},
      {"the healed list's close fails",
       damaged,
       [](FaultyDisk& disk) { disk.fail(Call::close, 1, EIO, 1); },
       heal_all,
       Thrown{ListFault::heal_unwritable, EIO, "liste1.txt", 2, 25},
       "",
       {sound_hundred(), "100 541"}},
      {"the number before the first to heal cannot be read", damaged,
       [](FaultyDisk& disk) { disk.fail(Call::pread, 1, EIO, 1); },
       [](ListStore& store) {
         return std::to_string(heal_list(store.disk(), 30, 100).rewritten) + " rewritten";
       },
       Thrown{ListFault::read_failed, EIO}, "", damaged},
      // Another program cut the list while it was read.
      {"the list read short", damaged, [](FaultyDisk& disk) { disk.end_reads_at(200); }, heal_all,
       Thrown{ListFault::read_failed, EIO}, "", damaged},
  };
  for (const Case& c : cases) run_case(c);
}

// Reads the primes of ranks 1 to 100 as the queries read them, each checked
// against the independent sieve, in a list of canonical layout: their sum.
std::string read_checked(ListStore& store) {
  store.set_canonical(true);
  ListFile list(ListFile::Mode::read_only, store);
  CheckedReading reading(list);
  int64_t sum = 0;
  for (int64_t rank = 1; rank <= 100; ++rank) sum += reading.next_listed_prime(rank);
  return std::to_string(sum);
}

// A reading that meets a wrong number heals it, then reads it again: only
// the number as it now stands is given, and a healing the disk lost is
// never taken for done.
TEST(StoreFaults, AReadingGivesOnlyTheNumberItsHealingLeft) {
  const Files damaged{damaged_hundred(), "100 541"};
  const std::string sum_of_hundred = "24133";
  const Case cases[] = {
      {"healed",
       damaged,
       [](FaultyDisk&) {},
       read_checked,
       std::nullopt,
       sum_of_hundred,
       {sound_hundred(), "100 541"}},
      {"the healing's writes are lost", damaged, [](FaultyDisk& disk) { disk.lose_pwrites(1); },
       read_checked, Thrown{ListFault::misplaced_number, 0, "liste1.txt", 0, 25}, "", damaged},
  };
  for (const Case& c : cases) run_case(c);
}

std::string write_hundred_header(ListStore& store) {
  return std::to_string(write_header(store.disk(), Header{100, 541}));
}

// A call that a signal interrupts before it did anything is made again, and
// one that did only part of its work is carried on: the work ends as if
// nothing had happened.
TEST(StoreFaults, ACallInterruptedOrCutShortIsCarriedOn) {
  const Files sound{sound_hundred(), "100 541"};
  const Case cases[] = {
      {"the reading's first read", sound,
       [](FaultyDisk& disk) { disk.fail(Call::pread, 1, EINTR, 1); }, read_checked, std::nullopt,
       "24133", sound},
      // Twice: once for the temporary, once for the rewrite in place that a
      // failed temporary falls back on.
      {"the header's write, twice",
       {sound_hundred(), "99 523"},
       [](FaultyDisk& disk) { disk.fail(Call::pwrite, 1, EINTR, 2); },
       write_hundred_header,
       std::nullopt,
       "0",
       sound},
      {"the header's write cut short",
       {sound_hundred(), "99 523"},
       [](FaultyDisk& disk) { disk.cut_short(Call::pwrite, 1, 2, 1); },
       write_hundred_header,
       std::nullopt,
       "0",
       sound},
      {"the healing's write back",
       {damaged_hundred(), "100 541"},
       [](FaultyDisk& disk) { disk.fail(Call::pwrite, 1, EINTR, 1); },
       heal_all,
       std::nullopt,
       "2 rewritten, ranks 25 to 100",
       sound},
  };
  for (const Case& c : cases) run_case(c);
}

// Begins a unit of work, and tells whether the lock is held then, as another
// open of the list finds it.
std::string lock_seen(ListStore& store) {
  ListFile list(ListFile::Mode::read_append, store);
  Unit unit(list);
  const int other = store.disk().open("liste1.txt", O_RDONLY | O_CLOEXEC, 0);
  const bool held = ::flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  store.disk().close(other);
  return held ? "held" : "not held";
}

// The lock is taken, waited for, or refused, but never taken for held when
// it is not.
TEST(StoreFaults, TheLockIsHeldOrItsFailureThrown) {
  const Files sound{"2 3 5 7 ", "4 7"};
  const Case cases[] = {
      {"taken at once", sound, [](FaultyDisk&) {}, lock_seen, std::nullopt, "held", sound},
      {"another program holds it, and the wait is interrupted", sound,
       [](FaultyDisk& disk) {
         disk.fail(Call::flock, 1, EWOULDBLOCK, 1);
         disk.fail(Call::flock, 2, EINTR, 2);
       },
       lock_seen, std::nullopt, "held", sound, 1},
      {"the system has no lock left (ENOLCK)", sound,
       [](FaultyDisk& disk) { disk.fail(Call::flock, 1, ENOLCK); }, lock_seen,
       Thrown{ListFault::lock_refused, ENOLCK}, "", sound},
      {"another program holds it, then the wait is refused (EINVAL)", sound,
       [](FaultyDisk& disk) {
         disk.fail(Call::flock, 1, EWOULDBLOCK, 1);
         disk.fail(Call::flock, 2, EINVAL);
       },
       lock_seen, Thrown{ListFault::lock_refused, EINVAL}, "", sound, 1},
  };
  for (const Case& c : cases) run_case(c);
}

// Six primes appended after 7 in a unit of work, then committed.
std::string append_six(ListStore& store) {
  ListFile list(ListFile::Mode::read_append, store);
  Unit unit(list);
  for (int i = 0; i < 6; ++i) suivant(list, unit.header().last, unit.header().count);
  unit.commit(unit.header());
  return text(unit.header());
}

// Appends three primes and commits them, then appends one more and makes it
// reach the file.
std::string commit_then_flush(ListStore& store) {
  ListFile list(ListFile::Mode::read_append, store);
  Unit unit(list);
  for (int i = 0; i < 3; ++i) suivant(list, unit.header().last, unit.header().count);
  unit.commit(unit.header());
  suivant(list, unit.header().last, unit.header().count);
  list.flush();
  return text(unit.header());
}

// Appends three primes, then the program ends under the unit: what the
// store said on the way out.
std::string end_under_the_unit(ListStore& store) {
  struct ProgramEnds {};
  try {
    ListFile list(ListFile::Mode::read_append, store);
    Unit unit(list);
    for (int i = 0; i < 3; ++i) suivant(list, unit.header().last, unit.header().count);
    throw ProgramEnds{};
  } catch (const ProgramEnds&) {
  }
  return dynamic_cast<RecordedEvents&>(store.events()).said;
}

// What could not be written is counted as far as it was, and said: a
// header that a commit left waiting is written when the appends after it
// fail, and a way out that cannot count its appends says so.
TEST(StoreFaults, WhatCouldNotBeSavedIsCountedAsFarAsItWentAndSaid) {
  const Files sound{"2 3 5 7 ", "4 7"};
  const Case cases[] = {
      {"the appends after a commit cannot be written",
       sound,
       [](FaultyDisk& disk) { disk.fail(Call::write, 2, ENOSPC); },
       commit_then_flush,
       Thrown{ListFault::append_failed, ENOSPC},
       "",
       {"2 3 5 7 11 13 17 ", "7 17"}},
      {"NN1.txt cannot be written on the way out",
       sound,
       [](FaultyDisk& disk) { disk.fail(Call::pwrite, 1, EIO); },
       end_under_the_unit,
       std::nullopt,
       "NN1.txt n'a pas pu etre mis a jour (erreur d'entree-sortie du disque) : les nombres "
       "premiers ajoutes a liste1.txt y restent et seront comptes au prochain demarrage.\n",
       {"2 3 5 7 11 13 17 ", "4 7"}},
  };
  for (const Case& c : cases) run_case(c);
}

// Plans a growth of 200,000 primes (1.5 MB).
std::string plan(ListStore& store) {
  ListFile list(ListFile::Mode::read_append, store);
  Unit unit(list);
  plan_growth(list, unit.header(), GrowthGoal{200000, INT64_MAX});
  return "planned";
}

// Appends and growth: an interruption is no failure, nor a file system that
// tells no size a full one.
TEST(StoreFaults, AppendsGoOnAcrossInterruptionsAndGrowthWhereNoSizeIsTold) {
  const Files sound{"2 3 5 7 ", "4 7"};
  const Files grown{list_text_up_to(29), "10 29"};
  const Case cases[] = {
      {"the appends' writes interrupted", sound,
       [](FaultyDisk& disk) { disk.fail(Call::write, 1, EINTR, 2); }, append_six, std::nullopt,
       "10 29", grown},
      {"the header's write interrupted", sound,
       [](FaultyDisk& disk) { disk.fail(Call::pwrite, 1, EINTR, 1); }, append_six, std::nullopt,
       "10 29", grown},
      {"a file system that tells no size", sound, [](FaultyDisk& disk) { disk.tell_no_size(); },
       plan, std::nullopt, "planned", sound},
      {"a full disk", sound, [](FaultyDisk& disk) { disk.leave_room(0); }, plan,
       Thrown{ListFault::no_room, ENOSPC}, "", sound},
  };
  for (const Case& c : cases) run_case(c);
}

}  // namespace
