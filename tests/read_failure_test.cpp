// A read of the list files that fails is an error, never an end of file:
// with one EIO in a chosen read of liste1.txt (in process, through a faulty
// disk that sees every read), or on the real binary with too few
// descriptors to open NN1.txt, every operation ends with status 2 and a
// sentence that names the failure without advising to delete anything, and
// the list still holds only consecutive primes that its header counts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/console_events.h"
#include "app/menu.h"
#include "app/options.h"
#include "core/program_end.h"
#include "dialogue.h"
#include "faulty_disk.h"
#include "list_check.h"
#include "live_run.h"
#include "primelist/list_file.h"
#include "primelist/list_reader.h"
#include "primelist/startup.h"
#include "primes_reference.h"
#include "store_ending.h"
#include "temp_dir.h"
#include "test_kit.h"
#include "ui/console.h"

namespace {

using live::milliseconds;

// The list reader keeps the first MiB of the file; reads beyond it stream.
constexpr int64_t kPrefixBytes = ListReader::kPrefixBytes;

// The primes up to 2,000,000: 148,933 of them, about 1.2 MiB of text.
const std::string& seeded_list() {
  static const std::string list = list_text_up_to(2000000);
  return list;
}
const char* const kSeededHeader = "148933 1999993";

struct Operation {
  const char* what;
  std::string input;
};

// Each operation reads the list its own way.
const Operation kOperations[] = {
    // Sieving primes from the start of the list, appends at its end.
    {"growth", "2\n=150000\n=0\n0\n"},
    // A prime whose walk runs past the list's end, to 2100001: the growth
    // sieves with the listed primes.
    {"factorisation", "1\n4410000000011\n0\n0\n"},
    // Windows sieved with primes from the list, above its last prime.
    {"range scan", "3\n1999000\n2003000\n1\n0\n"},
    // A rank far into the list, found by its offset.
    {"browse", "2\n*\n1\n148000\n0\n0\n0\n"},
};

// One read the program made of either list file.
struct Read {
  int64_t size = 0;
  int64_t offset = 0;
};

// What a run through the main menu, in process, left.
struct MenuRun {
  std::optional<ProgramEnd> ending;  // how it ended: always, at its [0] at the latest
  std::vector<Read> reads;           // the reads of either list file, in order
};

// Starts the list files and runs the main menu on the operation's input, as
// main does, on a disk in `dir` that records the reads; `inject` > 0 makes
// the read of that number (the first is 1) fail with EIO.
MenuRun run_menus(const ScopedTempDir& dir, const Operation& op, int inject) {
  MenuRun run;
  FaultyDisk disk(dir);
  disk.before_read = [&](size_t size, off_t offset) {
    run.reads.push_back({static_cast<int64_t>(size), static_cast<int64_t>(offset)});
  };
  if (inject > 0) disk.fail(FaultyDisk::Call::pread, inject, EIO, 1);
  std::string out;
  console::Console console;
  console.redirect(op.input, &out);
  ConsoleEvents events(console);
  run.ending = ending_of([&] {
    ListStore store = disk.store(events);
    prepare_list_files(store);
    run_main_menu(console, Settings{}, store, events);
  });
  return run;
}

void seed(const ScopedTempDir& dir) {
  dir.write("liste1.txt", seeded_list());
  dir.write("NN1.txt", kSeededHeader);
}

// Where each kind of read first happens in a run: the cheap agreement check
// of start-up (the first bytes of the list), the list's first MiB, what lies
// beyond it. 0 when the run made no such read.
struct ReadKinds {
  int agreement = 0, prefix = 0, stream = 0;
};

ReadKinds kinds_of(const std::vector<Read>& reads) {
  ReadKinds kinds;
  for (size_t i = 0; i < reads.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const Read& r = reads[i];
    if (r.offset == 0 && r.size <= 64 && kinds.agreement == 0) kinds.agreement = number;
    if (r.size > 4096 && r.offset < kPrefixBytes && kinds.prefix == 0) kinds.prefix = number;
    if (r.offset >= kPrefixBytes && kinds.stream == 0) kinds.stream = number;
  }
  return kinds;
}

void expect_read_failure(const live::Ending& ending, const std::string& err,
                         const std::string& failure) {
  EXPECT_EQ(ending.status, 2) << "signal " << ending.signal
                              << (ending.timed_out ? ", timed out" : "") << "; " << err;
  EXPECT_NE(err.find("Erreur de lecture du fichier " + failure), std::string::npos) << err;
  EXPECT_EQ(err.find("supprimez"), std::string::npos) << err;
  EXPECT_EQ(err.find("endommage"), std::string::npos) << err;
}

TEST(ReadFailure, AnEioOnAnyKindOfListReadStopsEveryOperationWithTheListSound) {
  ReadKinds covered;  // each kind of read, in some operation
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.what);
    ScopedTempDir clean;
    seed(clean);
    const MenuRun first = run_menus(clean, op, 0);
    ASSERT_TRUE(first.ending.has_value());
    ASSERT_EQ(first.ending->status, 1) << first.ending->sentence;
    const ReadKinds kinds = kinds_of(first.reads);
    ASSERT_NE(kinds.agreement, 0);
    covered.prefix += kinds.prefix;
    covered.stream += kinds.stream;
    const struct {
      const char* what;
      int number;
    } reads[] = {{"agreement", kinds.agreement},
                 {"first MiB", kinds.prefix},
                 {"beyond the first MiB", kinds.stream}};
    for (const auto& read : reads) {
      if (read.number == 0) continue;  // this operation never reads there
      SCOPED_TRACE(read.what);
      ScopedTempDir dir;
      seed(dir);
      const MenuRun run = run_menus(dir, op, read.number);
      ASSERT_TRUE(run.ending.has_value());
      live::Ending ending;
      ending.status = run.ending->status;
      expect_read_failure(ending, run.ending->sentence,
                          "liste1.txt (erreur d'entree-sortie du disque)");
      EXPECT_TRUE(list_check::consistent(dir));
      EXPECT_TRUE(dir.read("liste1.txt")->starts_with(seeded_list()));
    }
  }
  EXPECT_NE(covered.prefix, 0) << "no operation read the list's first MiB";
  EXPECT_NE(covered.stream, 0) << "no operation read beyond the list's first MiB";
}

// The factorisation and the browse read past the first MiB: the stream read
// is covered by the table above.
TEST(ReadFailure, TheTableReachesTheStreamedPartOfTheList) {
  ScopedTempDir dir;
  seed(dir);
  EXPECT_NE(kinds_of(run_menus(dir, kOperations[1], 0).reads).stream, 0);
}

// With four descriptors, the standard ones and the list, NN1.txt cannot be
// opened: that is a limit of the system, not a damaged header.
TEST(ReadFailure, TooManyOpenFilesIsNamedAndTouchesNeitherFile) {
  if (live::kSanitizedBuild) GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.what);
    ScopedTempDir dir;
    seed(dir);
    live::Run run({.directory = dir.path(),
                   .input = op.input,
                   .output_discarded = true,
                   .command_prefix = {"sh", "-c", "ulimit -n 4 && exec \"$0\" \"$@\""}});
    live::Ending ending = run.finish(kPatience);
    expect_read_failure(ending, run.err(), "NN1.txt (trop de fichiers ouverts)");
    EXPECT_NE(run.err().find("ulimit -n"), std::string::npos) << run.err();
    EXPECT_EQ(dir.read("liste1.txt"), seeded_list());
    EXPECT_EQ(dir.read("NN1.txt"), kSeededHeader);
  }
}

// In-process, through the read seam: a read that fails at any point of a
// long reading of the list, in the first MiB or beyond it, ends the reading
// with status 2 and the read sentence, never with a false end of file after
// which the list would look shorter than it is.
TEST(ReadFailure, TheReaderNeverTakesAFailedReadForTheEndOfTheList) {
  for (ssize_t fail_from :
       {ssize_t{100}, ssize_t{kPrefixBytes} - 5, ssize_t{kPrefixBytes} + 4000}) {
    SCOPED_TRACE("reads fail from byte " + std::to_string(fail_from));
    ScopedTempDir dir;
    seed(dir);
    FaultyDisk disk(dir);
    disk.fail_reads_past(fail_from);
    int64_t read = 0;
    const std::optional<ProgramEnd> ending = ending_of([&] {
      ListFile list(ListFile::Mode::read_only, disk.store());
      for (int64_t value; list.next(value);) ++read;
    });
    ASSERT_TRUE(ending.has_value()) << "the reading ended after " << read << " numbers";
    EXPECT_EQ(ending->status, 2);
    EXPECT_TRUE(ending->sentence.starts_with(
        "Erreur de lecture du fichier liste1.txt (erreur d'entree-sortie du disque)"))
        << ending->sentence;
    EXPECT_LT(read, 148933);
  }
}

// A repair whose reader met the zeros of a damaged number started a second
// repair, which waited for the lock the first one held: start-up hung. The
// zeros are now left to the readers that meet them, which heal them.
TEST(ReadFailure, RegressionARepairWaitedForItsOwnLock) {
  std::string list = list_text_up_to(20040);  // 2266 primes, the last 20029
  list.replace(list.find(" 13 ") + 1, 3, std::string(3, '\0'));
  dialogue::Outcome run = dialogue::run({.input = "1\n401882209\n0\n0\n",
                                         .liste = list,
                                         .header = "2262 19997",
                                         .timeout_seconds = 60});
  EXPECT_FALSE(run.timed_out) << "start-up waited for its own lock";
  EXPECT_EQ(run.status, 1) << run.err;
  // 20047^2: the list grows to 20047, sieving with 13.
  EXPECT_NE(run.out.find("(20047)^2"), std::string::npos);
  EXPECT_EQ(run.liste, list_text_up_to(20047));
  EXPECT_EQ(run.header, "2267 20047");
}

}  // namespace
