// Start-up of the list files: creation when either is missing, agreement
// trusted after a look at both ends of the list, the repairs of what an
// interrupted computation leaves (in-process), and damage that must stop the
// program with both files untouched (through the real binary).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "core/program_end.h"
#include "dialogue.h"
#include "expected_texts.h"
#include "faulty_disk.h"
#include "list_check.h"
#include "outcome_check.h"
#include "primelist/list_file.h"
#include "primelist/list_lock.h"
#include "primelist/rank_offset.h"
#include "primelist/startup.h"
#include "primes_reference.h"
#include "proc_probe.h"
#include "recorded_events.h"
#include "store_ending.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using texts::main_menu;

// One line of plain ASCII text ending in a line feed.
bool is_one_ascii_line(const std::string& text) {
  if (text.size() < 2 || text.back() != '\n') return false;
  return std::all_of(text.begin(), text.end() - 1, [](char c) { return c >= ' ' && c <= '~'; });
}

struct Files {
  std::optional<std::string> liste, header;
};

void seed(const ScopedTempDir& dir, const Files& files) {
  if (files.liste) dir.write("liste1.txt", *files.liste);
  if (files.header) dir.write("NN1.txt", *files.header);
}

Files files_now(const ScopedTempDir& dir) { return {dir.read("liste1.txt"), dir.read("NN1.txt")}; }

// Runs the start-up in-process; what it wrote on standard output lands in
// `out`, what it reported for the user to read in `err`, and whether it
// found the list's layout canonical in `canonical`.
// A start-up that ends the program instead is a failure, said with the end's
// sentence (standard output restored first, so that the failure shows).
Header start_up(const ScopedTempDir& dir, std::string& out, std::string& err,
                bool* canonical = nullptr) {
  RecordedEvents events;
  ListStore store = dir.store(events);
  Header header;
  testing::internal::CaptureStdout();
  const std::optional<ProgramEnd> ending = ending_of([&] { header = prepare_list_files(store); });
  out = testing::internal::GetCapturedStdout();
  if (canonical != nullptr) *canonical = store.canonical();
  err = events.said;
  if (ending)
    ADD_FAILURE() << "start-up ended with status " << ending->status << ": " << ending->sentence;
  return header;
}

// Runs a start-up that must end the program: the end it raised, and what it
// reported meanwhile; nullopt when start-up returned.
std::optional<ProgramEnd> start_up_ending(const ListDisk& disk, std::string& err) {
  RecordedEvents events;
  std::optional<ProgramEnd> ending = ending_of([&] {
    ListStore store(events, disk);
    prepare_list_files(store);
  });
  err = events.said;
  return ending;
}

// Starts up in-process on the files `before`: start-up must return `header`,
// leave the files `after` and write nothing on standard output. Returns what
// it said on standard error.
std::string expect_start_up(const Files& before, Header header, const Files& after) {
  ScopedTempDir dir;
  seed(dir, before);
  std::string out, err;
  EXPECT_EQ(start_up(dir, out, err), header);
  Files left = files_now(dir);
  EXPECT_EQ(left.liste, after.liste);
  EXPECT_EQ(left.header, after.header);
  EXPECT_EQ(out, "");
  return err;
}

// --- Creation and agreement ------------------------------------------------------

struct UntouchedCase {
  const char* what;
  Files before;
  Header header;  // what start-up returns
};

TEST(StartUp, CreatesBothFilesWhenEitherIsMissing) {
  const UntouchedCase cases[] = {
      {"neither file", {std::nullopt, std::nullopt}, {2, 3}},
      {"only liste1.txt: its primes are lost", {"2 3 5 7 ", std::nullopt}, {2, 3}},
      {"only NN1.txt", {std::nullopt, "4 7"}, {2, 3}},
  };
  for (const UntouchedCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(expect_start_up(c.before, c.header, {"2 3 ", "2 3"}), "");
  }
}

TEST(StartUp, AgreeingFilesAreNeitherRewrittenNorReported) {
  const UntouchedCase cases[] = {
      {"initial files", {"2 3 ", "2 3"}, {2, 3}},
      {"list up to 13", {"2 3 5 7 11 13 ", "6 13"}, {6, 13}},
      // Readers take any white space between numbers.
      {"line feeds and tabs", {"2\n3\t5\n7\r\n11\t", "5 11"}, {5, 11}},
      {"header with a line end", {"2 3 5 7 ", "4 7\n"}, {4, 7}},
      {"header laid out with tabs", {"2 3 5 7 ", "\t4\t7\t"}, {4, 7}},
      {"white space after the last prime", {"2 3 5 7 \n\n ", "4 7"}, {4, 7}},
  };
  for (const UntouchedCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(expect_start_up(c.before, c.header, c.before), "");
  }
}

// Start-up must not read a long list through when its ends agree with the
// header: damage in the middle is left for the readers to find.
TEST(StartUp, AgreeingEndsAreTrustedWithoutReadingTheMiddle) {
  ScopedTempDir dir;
  seed(dir, {"2 3 5 9 11 13 ", "6 13"});
  std::string out, err;
  EXPECT_EQ(start_up(dir, out, err), (Header{6, 13}));
  EXPECT_EQ(err, "");
}

// --- Repairs -------------------------------------------------------------------------

struct RepairCase {
  const char* what;
  Files before;
  Files after;
  Header header;       // what start-up returns
  std::string told{};  // more that the sentence must say
};

// Start-up repairs the files of `c` into its expected files, and tells in
// one sentence what is kept.
void expect_repair(const RepairCase& c) {
  SCOPED_TRACE(c.what);
  std::string err = expect_start_up(c.before, c.header, c.after);
  EXPECT_TRUE(is_one_ascii_line(err)) << err;
  std::string kept = std::to_string(c.header.count) + " nombres premiers, jusqu'a " +
                     std::to_string(c.header.last);
  EXPECT_NE(err.find(kept), std::string::npos) << err;
  EXPECT_NE(err.find(c.told), std::string::npos) << err;
}

TEST(StartUp, RepairsWhatAnInterruptionLeaves) {
  const std::string to29 = list_text_up_to(29);
  const RepairCase cases[] = {
      {"header behind the list", {to29, "5 11"}, {to29, "10 29"}, {10, 29}},
      {"number cut off at the end", {"2 3 5 7 1", "4 7"}, {"2 3 5 7 ", "4 7"}, {4, 7}},
      {"cut off, header behind", {"2 3 5 7 11 13 1", "4 7"}, {"2 3 5 7 11 13 ", "6 13"}, {6, 13}},
      {"cut off in a list of line feeds",
       {"2\n3\n5\n7\n1", "4 7"},
       {"2\n3\n5\n7\n", "4 7"},
       {4, 7}},
      {"final number not the next prime", {"2 3 5 7 13", "4 7"}, {"2 3 5 7 ", "4 7"}, {4, 7}},
      {"final prime without blank", {"2 3 5 7 11", "4 7"}, {"2 3 5 7 11 ", "5 11"}, {5, 11}},
      // The header already counts it, but the blank is still missing.
      {"final prime without blank, header agreeing",
       {"2 3 5 7 11", "5 11"},
       {"2 3 5 7 11 ", "5 11"},
       {5, 11}},
      {"final 3 without blank", {"2 3", "2 3"}, {"2 3 ", "2 3"}, {2, 3}},
      {"header ahead of the list", {"2 3 5 7 ", "6 13"}, {"2 3 5 7 ", "4 7"}, {4, 7}},
      {"empty header", {"2 3 5 7 ", ""}, {"2 3 5 7 ", "4 7"}, {4, 7}},
      {"header of letters", {"2 3 5 7 ", "abc"}, {"2 3 5 7 ", "4 7"}, {4, 7}},
      {"header with a third word", {"2 3 5 7 ", "3 5 x"}, {"2 3 5 7 ", "4 7"}, {4, 7}},
      {"header counting 0 primes", {"2 3 5 7 ", "0 3"}, {"2 3 5 7 ", "4 7"}, {4, 7}},
      {"header counting 1 prime", {"2 3 ", "1 3"}, {"2 3 ", "2 3"}, {2, 3}},
  };
  for (const RepairCase& c : cases) expect_repair(c);
}

// Wrong numbers after the last sound prime that no sound prime follows hold
// nothing the list could lose: they are cut off with what follows them,
// rather than refused with both files left to the user.
TEST(StartUp, CutsWrongNumbersThatNoPrimeFollows) {
  const std::string told =
      "des nombres faux apres son dernier nombre premier juste, ont ete retires";
  const RepairCase cases[] = {
      {"a wrong last number", {"2 3 5 7 9 ", "4 7"}, {"2 3 5 7 ", "4 7"}, {4, 7}, told},
      {"the last prime written twice", {"2 3 5 7 7 ", "4 7"}, {"2 3 5 7 ", "4 7"}, {4, 7}, told},
      {"zero", {"2 3 5 7 0 ", "4 7"}, {"2 3 5 7 ", "4 7"}, {4, 7}, told},
      {"a number beyond 63 bits",
       {"2 3 5 7 99999999999999999999  ", "4 7"},
       {"2 3 5 7 ", "4 7"},
       {4, 7},
       "ses 22 derniers octets"},
      {"a wrong third number", {"2 3 25 ", "2 3"}, {"2 3 ", "2 3"}, {2, 3}, told},
  };
  for (const RepairCase& c : cases) expect_repair(c);
  // The damage before 13 and 17 is healed in place; the 4 after them is
  // cut off, and the one sentence says both.
  const std::string err = expect_start_up({"2 3 5 7 1X 13 17 4 ", "4 7"}, {7, 17},
                                          {"2 3 5 7 11 13 17 ", "7 17"});
  EXPECT_TRUE(is_one_ascii_line(err)) << err;
  EXPECT_NE(err.find("11, a ete recalcule"), std::string::npos) << err;
  EXPECT_NE(err.find("ses 2 derniers octets"), std::string::npos) << err;
}

// A power cut leaves NUL bytes where appended data never reached the disk,
// possibly followed by the data of later appends, and a header renamed into
// place before the list data it counts. Every complete number verified before
// the first NUL byte is kept; the rest is cut off and the sentence says how
// many bytes went.
TEST(StartUp, RepairsWhatAPowerCutLeaves) {
  using namespace std::string_literals;
  const std::string to11 = list_text_up_to(11);
  const std::string long_list = list_text_up_to(1299709);    // 100,000 primes
  const std::string longer_list = list_text_up_to(2750159);  // 200,000 primes, 1.4 MB
  const std::string cut = "sa fin illisible (";
  const RepairCase cases[] = {
      {"NUL bytes after the last blank",
       {to11 + "\0\0\0\0"s, "5 11"},
       {to11, "5 11"},
       {5, 11},
       cut + "4 octets"},
      // A small prime written after the NUL bytes is no sound prime after
      // the damage: it is not above the last one kept.
      {"a small prime after NUL bytes",
       {to11 + "\0\0 3 "s, "5 11"},
       {to11, "5 11"},
       {5, 11},
       cut + "5 octets"},
      {"a number cut by NUL bytes",
       {"2 3 5 7 1\0\0"s, "4 7"},
       {"2 3 5 7 ", "4 7"},
       {4, 7},
       cut + "2 octets"},
      {"a prime whose blank became a NUL byte",
       {"2 3 5 7 11\0\0\0"s, "4 7"},
       {to11, "5 11"},
       {5, 11},
       cut + "3 octets"},
      {"header renamed before the data",
       {"2 3 5 7 \0\0\0\0\0\0"s, "6 13"},
       {"2 3 5 7 ", "4 7"},
       {4, 7},
       cut + "6 octets"},
      {"header whose data never came",
       {to11 + "\0\0"s, "\0\0\0\0"s},
       {to11, "5 11"},
       {5, 11},
       cut + "2 octets"},
      {"a list created just before the cut",
       {"\0\0\0\0"s, "2 3"},
       {"2 3 ", "2 3"},
       {2, 3},
       cut + "4 octets"},
      {"a long list",
       {long_list + std::string(4096, '\0'), "99 523"},
       {long_list, "100000 1299709"},
       {100000, 1299709},
       cut + "4096 octets"},
      // Past the reader's first MiB and its first stream buffer: the reading
      // stops where the NUL bytes start there too.
      {"a list beyond the reader's first buffers",
       {longer_list + std::string(4096, '\0'), "99 523"},
       {longer_list, "200000 2750159"},
       {200000, 2750159},
       cut + "4096 octets"},
  };
  for (const RepairCase& c : cases) expect_repair(c);
}

// A long list checks the sieve behind the repair over many windows: every
// prime is kept, a cut-off prime and a stale header are mended.
TEST(StartUp, RepairsAListOfAHundredThousandPrimes) {
  ScopedTempDir dir;
  const std::string list = list_text_up_to(1299709);  // the 100,000th prime
  // Interrupted while appending 1299721: only "1299" reached the file.
  seed(dir, {list + "1299", "99 523"});
  std::string out, err;
  EXPECT_EQ(start_up(dir, out, err), (Header{100000, 1299709}));
  EXPECT_EQ(dir.read("liste1.txt"), list);
  EXPECT_EQ(dir.read("NN1.txt"), "100000 1299709");
  EXPECT_NE(err.find("incomplet 1299 "), std::string::npos) << err;
}

// The count is checked in constant time at the offset of the header's last
// prime: a header whose count is wrong while its last prime is right is
// rewritten from the list, which stays as it is, and the sentence says so.
TEST(StartUp, RewritesAHeaderWhoseCountIsWrong) {
  const std::string to29 = list_text_up_to(29);
  const std::string spaced = "2 3\n5\t7  11\n13 \n";
  const struct {
    const char* what;
    Files before;
    Header header;
    int64_t old_count;
  } cases[] = {
      {"one too few", {to29, "9 29"}, {10, 29}, 9},
      {"one too many", {to29, "11 29"}, {10, 29}, 11},
      {"far too many", {to29, "1000000 29"}, {10, 29}, 1000000},
      {"beyond every rank below 2^63",
       {to29, "9223372036854775807 29"},
       {10, 29},
       9223372036854775807},
      {"other white space between the primes", {spaced, "5 13"}, {6, 13}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string header = std::to_string(c.header.count) + " " + std::to_string(c.header.last);
    EXPECT_EQ(expect_start_up(c.before, c.header, {c.before.liste, header}),
              texts::count_rewritten(c.old_count, c.header.count, c.header.last));
  }
}

// Ranks are found by offset only in a list of canonical layout; a list with
// other white space between its primes is read from its start, and kept.
TEST(StartUp, FindsRanksByOffsetOnlyInACanonicalList) {
  const struct {
    const char* what;
    Files files;
    bool canonical;
  } cases[] = {
      {"created anew", {std::nullopt, std::nullopt}, true},
      {"one blank after each prime", {list_text_up_to(1000), "168 997"}, true},
      {"a line feed for a blank", {"2 3 5\n7 ", "4 7"}, true},
      {"two blanks between two primes", {"2 3 5  7 ", "4 7"}, false},
      {"a line end after the last prime", {"2 3 5 7 \n", "4 7"}, false},
      {"tabs and line feeds", {"2\t3\t5\n\n7 ", "4 7"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    seed(dir, c.files);
    std::string out, err;
    bool canonical = !c.canonical;
    start_up(dir, out, err, &canonical);
    EXPECT_EQ(canonical, c.canonical);
    EXPECT_EQ(err, "");
    if (c.files.liste) {
      EXPECT_EQ(dir.read("liste1.txt"), c.files.liste);
    }
  }
}

// After a kill, the header's last prime stands at the offset of its count and
// only the numbers after it are read: the files left are those of the repair
// that reads the whole list (the one a header that leads nowhere gets), and
// so is the sentence.
TEST(StartUp, TailRepairLeavesTheFilesOfTheWholeRepair) {
  using namespace std::string_literals;
  const std::string to1000 = list_text_up_to(1000);  // 168 primes, up to 997
  const std::string more = "1009 1013 1019 ";
  const struct {
    const char* what;
    std::string list;
  } cases[] = {
      {"primes left uncounted", to1000 + more},
      {"a number cut off", to1000 + more + "102"},
      {"a final prime without blank", to1000 + more + "1021"},
      {"a wrong final number", to1000 + more + "1023"},
      {"NUL bytes after the tail", to1000 + more + "\0\0\0"s},
      {"NUL bytes after the tail, a number cut short before them", to1000 + more + "10\0\0"s},
      {"other white space in the tail", to1000 + "1009\n1013\t1019\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto repair = [&](const char* header, std::string& err, Files& left) {
      ScopedTempDir dir;
      seed(dir, {c.list, header});
      std::string out;
      Header returned = start_up(dir, out, err);
      left = files_now(dir);
      return returned;
    };
    std::string tail_err, whole_err;
    Files tail_files, whole_files;
    EXPECT_EQ(repair("168 997", tail_err, tail_files), repair("1 997", whole_err, whole_files));
    EXPECT_EQ(tail_files.liste, whole_files.liste);
    EXPECT_EQ(tail_files.header, whole_files.header);
    EXPECT_TRUE(tail_err.starts_with(texts::kRepairStart)) << tail_err;
    EXPECT_EQ(tail_err, whole_err);
  }
}

// The tail-only repair reads nothing before the header's last prime: damage
// there, which the whole repair would refuse, is left for the readers to find,
// as start-up leaves it in a list that agrees with its header.
TEST(StartUp, TailRepairReadsNothingBeforeTheHeadersLastPrime) {
  ScopedTempDir dir;
  seed(dir, {"2 3 5 9 11 13 17 19 ", "6 13"});
  std::string out, err;
  EXPECT_EQ(start_up(dir, out, err), (Header{8, 19}));
  EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 9 11 13 17 19 ");
  EXPECT_EQ(dir.read("NN1.txt"), "8 19");
}

// Another program holds the lock while it extends the list, which is then
// ahead of its header. Start-up runs on a thread of its own; the test waits
// until it has returned or is blocked on the lock. The other program then
// appends a prime, counts the primes `committed` counts, and ends.
struct StartBesideAHolder {
  Header header;
  bool waited = false;
  bool canonical = false;

  StartBesideAHolder(std::optional<ListFile>& other, Header committed, int64_t appended) {
    RecordedEvents events;
    std::atomic<pid_t> starter{0};
    std::atomic<bool> done{false};
    std::thread start([&] {
      starter = static_cast<pid_t>(::syscall(SYS_gettid));
      ListStore store(events, other->disk());
      header = prepare_list_files(store);
      canonical = store.canonical();
      done = true;
    });
    while (!done &&
           (starter == 0 || !proc_probe::blocked_in_flock(proc_probe::own_thread(starter)))) {
      std::this_thread::yield();
    }
    waited = !done;
    other->append(appended);
    other->flush();
    EXPECT_EQ(write_header(other->disk(), committed), 0);
    other.reset();  // its lock goes with it
    start.join();
    EXPECT_EQ(events.said.find("Reparation"), std::string::npos) << events.said;
  }
};

// Start-up beside a program that holds the lock and appends 11: a header
// whose last prime stands where its count puts it is trusted at once; one
// that does not may not be, and start-up waits for the other program.
TEST(StartUp, WaitsForAnotherProgramOnlyWhenTheHeaderCannotBeTrusted) {
  struct Case {
    const char* what;
    const char* header;
    bool waited;
    Header settled;
  };
  const Case cases[] = {
      {"the header counts a canonical start", "2 3", false, {2, 3}},
      {"3 is not the prime of rank 3", "3 7", true, {5, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    seed(dir, {"2 3 5 7 ", c.header});
    std::optional<ListFile> other(std::in_place, ListFile::Mode::read_append, dir.store());
    ListLock(*other).take();
    const StartBesideAHolder start(other, {5, 11}, 11);
    EXPECT_EQ(start.waited, c.waited);
    EXPECT_EQ(start.header, c.settled);
    EXPECT_TRUE(start.canonical);
    EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 7 11 ");
    EXPECT_EQ(dir.read("NN1.txt"), "5 11");
  }
}

// --- Through the real binary -------------------------------------------------------

// A repair stopped by a limit of the system names it: here the file-size
// limit stops the blank that the last prime lacks.
TEST(StartUp, ARepairStoppedByALimitSaysWhichLimit) {
  ScopedTempDir dir;
  seed(dir, {"2 3 5 7 11", "4 7"});
  FaultyDisk disk(dir);
  disk.fail(FaultyDisk::Call::write, 1, EFBIG);
  std::string err;
  const std::optional<ProgramEnd> ending = start_up_ending(disk, err);
  ASSERT_TRUE(ending.has_value());
  EXPECT_EQ(ending->status, 2);
  EXPECT_EQ(ending->sentence + "\n",
            "Impossible de reparer le fichier liste1.txt (la taille permise pour un fichier est "
            "atteinte) : relevez la limite de taille des fichiers (ulimit -f), puis relancez le "
            "programme, et la reparation reprendra.\n");
  EXPECT_EQ(dir.read("NN1.txt"), "4 7");
}

TEST(StartUpDialogue, RepairIsToldOnStandardErrorAndTheMenuFollows) {
  dialogue::Outcome run = dialogue::run(
      {.input = "0\n", .liste = "2 3 5 7 11 13 1", .header = "4 7"});
  EXPECT_TRUE(dialogue::matches(
      run, {.out = main_menu(), .liste = "2 3 5 7 11 13 ", .header = "6 13", .err = std::nullopt}));
  EXPECT_TRUE(is_one_ascii_line(run.err)) << run.err;
}

struct DamageCase {
  const char* what;
  std::string liste, header;
  // A number is proven wrong: deleting the list may be advised, as the
  // last resort. Otherwise it must not be.
  bool proven_wrong = true;
};

TEST(StartUp, DamageEndsWithStatus2AndTouchesNeitherFile) {
  // Out of order in a list whose layout is not canonical: no offset tells
  // where the right number would go.
  std::string crlf = "2\r\n3\r\n5\r\n9\r\n11\r\n";
  const DamageCase cases[] = {
      {"list not starting with 2 and 3", "3 5 7 ", "3 7"},
      {"empty list", "", "2 3"},
      {"only 2", "2 ", "1 2"},
      {"not increasing, two blanks after 3", "2 3  7 5 ", "4 7"},
      {"digit changed in a list with line ends", crlf, "5 11"},
      // 17 stands where the seventh prime of a canonical list would, by
      // chance: the numbers before it are not to be trusted for that.
      // A power cut leaves NUL bytes at the end, never after anything but
      // digits and white space, and never before sound primes.
      {"letter after NUL bytes", std::string("2 3 5 7 \0\0x\0", 12), "4 7", false},
      {"letter before NUL bytes", std::string("2 3 5 7 x\0\0", 11), "4 7", false},
      {"later primes after NUL bytes, not at their offsets",
       std::string("2 3 5 7 \0\0\0\0 13 17 ", 19), "7 17", false},
      // Sound primes that could be healed, then a letter at the end: nothing
      // is healed before the letter is found.
      {"a NUL byte amid primes, a letter at the end", std::string("2 3 5 \0 11 x", 12), "3 5",
       false},
      {"a NUL byte for the 2 of a list of line feeds", std::string("\0\n3\n5\n\n7\n", 10), "4 7",
       false},
      {"a NUL byte amid primes in a list of line feeds", std::string("2\n3\n5\n\0\n\n11\n", 12),
       "5 11", false},
      // Regression (found by the start-up fuzzer): a line end added after 3
      // and a byte lost further on leave a list as long as a canonical one,
      // with every number from 5 on one byte after its offset. The healing
      // wrote 29 at the offset of rank 10, just after the 3 of 23, and the
      // list read "23" "29" as 2329.
      {"a list of canonical length whose numbers stand one byte late",
       "2 3 \n5 7 11 13 17 19 23 25 7 11 10 17 19 23 29 ", "2 3"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    seed(dir, {c.liste, c.header});
    std::string err;
    std::optional<ProgramEnd> ending = start_up_ending(dir.disk(), err);
    if (!ending.has_value()) {
      ADD_FAILURE() << "start-up accepted the damaged list";
      continue;
    }
    EXPECT_EQ(ending->status, 2);
    EXPECT_EQ(err, "");
    EXPECT_TRUE(is_one_ascii_line(ending->sentence + "\n")) << ending->sentence;
    EXPECT_EQ(ending->sentence.find("supprimez liste1.txt ou NN1.txt") != std::string::npos,
              c.proven_wrong)
        << ending->sentence;
    if (!c.proven_wrong) {
      EXPECT_NE(ending->sentence.find("endommage vers l'octet "), std::string::npos)
          << ending->sentence;
    }
    Files after = files_now(dir);
    EXPECT_EQ(after.liste, c.liste);
    EXPECT_EQ(after.header, c.header);
  }
}

// A list whose header's last prime is the largest below 2^63, with more
// after it to check: no prime can follow it, and start-up stops at once with
// status 3 instead of reading on.
TEST(StartUp, AListThatWouldPassTheLimitEndsWithStatus3BeforeReadingOn) {
  ScopedTempDir dir;
  const std::string liste = "2 3 9223372036854775783 " + std::string(1 << 20, ' ') + "5 ";
  seed(dir, {liste, "3 9223372036854775783"});
  std::string err;
  std::optional<ProgramEnd> ending = start_up_ending(dir.disk(), err);
  ASSERT_TRUE(ending.has_value());
  EXPECT_EQ(ending->status, 3);
  EXPECT_EQ(dir.read("liste1.txt"), liste);
  EXPECT_EQ(dir.read("NN1.txt"), "3 9223372036854775783");
}

// A wrong number that a list of another layout holds is named with its
// offset, so that the user can look at it.
TEST(StartUp, AWrongNumberThatCannotBeHealedIsNamedWithItsOffset) {
  ScopedTempDir dir;
  seed(dir, {"2\r\n3\r\n5\r\n9\r\n11\r\n", "5 11"});
  std::string err;
  std::optional<ProgramEnd> ending = start_up_ending(dir.disk(), err);
  ASSERT_TRUE(ending.has_value());
  EXPECT_NE(ending->sentence.find("contient 9 "), std::string::npos) << ending->sentence;
  EXPECT_NE(ending->sentence.find("l'octet 10"), std::string::npos) << ending->sentence;
  EXPECT_NE(ending->sentence.find("est 7"), std::string::npos) << ending->sentence;
  // Something that is not a number is named by where it stands.
  ScopedTempDir other;
  seed(other, {"2 3 5 x 11  13 ", "4 7"});
  ending = start_up_ending(other.disk(), err);
  ASSERT_TRUE(ending.has_value());
  EXPECT_NE(ending->sentence.find("endommage vers l'octet 6, ou devrait se trouver le nombre "
                                  "premier 7,"),
            std::string::npos)
      << ending->sentence;
  EXPECT_EQ(ending->sentence.find("supprimez"), std::string::npos) << ending->sentence;
}

// A list of canonical layout whose length is that of a canonical list holds
// nothing a crash leaves at its end: a wrong number in it (other digits, a
// number out of order, a zero byte) is recomputed and written back in its
// place, and nothing is cut off.
TEST(StartUp, HealsDamageInsideAListOfCanonicalLayout) {
  std::string deep = list_text_up_to(1000);
  deep.replace(deep.find(" 409 "), 5, " 403 ");  // 403 = 13 x 31
  const std::string to1000 = list_text_up_to(1000);
  // The primes up to 1000 with byte `at` made `c`.
  auto with_byte = [&](size_t at, char c) {
    std::string list = to1000;
    list[at] = c;
    return list;
  };
  const struct {
    const char* what;
    Files before;
    Files after;
    int rewritten;
  } cases[] = {
      {"not increasing", {"2 3 7 5 ", "4 7"}, {"2 3 5 7 ", "4 7"}, 2},
      {"a letter for a prime", {"2 3 5 x 11 ", "4 7"}, {"2 3 5 7 11 ", "5 11"}, 1},
      {"digit changed, one prime uncounted", {"2 3 5 9 11 ", "4 7"}, {"2 3 5 7 11 ", "5 11"}, 1},
      {"wrong final number with its blank", {"2 3 5 9 ", "4 7"}, {"2 3 5 7 ", "4 7"}, 1},
      {"digit changed in the last prime", {"2 3 5 7 13 ", "5 11"}, {"2 3 5 7 11 ", "5 11"}, 1},
      {"a zero byte in the middle",
       {std::string("2 3 5 \0 11 ", 11), "5 11"},
       {"2 3 5 7 11 ", "5 11"},
       1},
      {"wrong number deep, header behind", {deep, "2 3"}, {list_text_up_to(1000), "168 997"}, 1},
      // Sound primes after the damage, at the offsets of their ranks, whatever
      // the header says: healed, not cut off with them.
      {"a letter in a list of another length",
       {"2 3 5 x 11  ", "4 7"},
       {"2 3 5 7 11  ", "5 11"},
       1},
      {"later appends after NUL bytes",
       {std::string("2 3 5 7 \0\0\0\0\0\0", 14) + "17 ", "7 17"},
       {"2 3 5 7 11 13 17 ", "7 17"},
       2},
      {"a wrong number before NUL bytes",
       {std::string("2 3 5 9 11 \0\0", 13), "4 7"},
       {"2 3 5 7 11 ", "5 11"},
       1},
      {"a number beyond 63 bits as long as the primes it stands for",
       {"2 3 5 7 99999999999999999999 ", "4 7"},
       {list_text_up_to(31), "11 31"},
       7},
      // The first bytes are healed like any others: the last prime at its
      // offset shows the layout.
      {"a NUL byte at offset 0", {with_byte(0, '\0'), "168 997"}, {to1000, "168 997"}, 1},
      {"3 for the first 2", {with_byte(0, '3'), "168 997"}, {to1000, "168 997"}, 1},
      {"a NUL byte at offset 3, header behind",
       {with_byte(3, '\0'), "4 7"},
       {to1000, "168 997"},
       1},
      {"the last prime at its offset in a list of another start",
       {"2\n\n3 57 11 13 17 19 23 ", "7 17"},
       {"2\n3 5 7 11 13 17 19 23 ", "9 23"},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    seed(dir, c.before);
    std::string out, err;
    std::optional<ProgramEnd> ending = start_up_ending(dir.disk(), err);
    if (ending.has_value()) {
      ADD_FAILURE() << "start-up refused the list: " << ending->sentence;
      continue;
    }
    Files after = files_now(dir);
    EXPECT_EQ(after.liste, c.after.liste);
    EXPECT_EQ(after.header, c.after.header);
    EXPECT_TRUE(is_one_ascii_line(err)) << err;
    EXPECT_EQ(err.find("supprimez"), std::string::npos) << err;
    const std::string said = c.rewritten == 1 ? "contenait un nombre faux ou illisible"
                                              : "contenait " + std::to_string(c.rewritten) +
                                                    " nombres faux ou illisibles";
    EXPECT_NE(err.find(said), std::string::npos) << err;
  }
}

// A header with anything after its two numbers is not a header: it is
// rewritten from the list, which is left as it is.
TEST(StartUp, AHeaderWithTrailingJunkIsRewritten) {
  for (const char* header : {"4 7 x", "4 7 8", "4 7\n7"}) {
    SCOPED_TRACE(header);
    ScopedTempDir dir;
    seed(dir, {"2 3 5 7 ", header});
    std::string out, err;
    EXPECT_EQ(start_up(dir, out, err), (Header{4, 7}));
    EXPECT_EQ(dir.read("NN1.txt"), "4 7");
    EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 7 ");
    EXPECT_TRUE(is_one_ascii_line(err)) << err;
  }
}

// NUL bytes a power cut left in the last kilobytes, before the header's last
// prime and a later append that did reach the disk: start-up sees them and
// leaves a sound list, whether or not a kill also left primes uncounted.
TEST(StartUp, NulBytesJustBeforeTheLastPrimeAreSeenAtStartUp) {
  const std::string sound = list_text_up_to(104729);               // 10,000 primes
  const size_t last_counted = sound.rfind(' ', sound.size() - 2);  // before 104729
  for (const char* header : {"10000 104729", "9999 104723"}) {
    SCOPED_TRACE(header);
    std::string liste = sound;
    liste.replace(last_counted - 300, 20, std::string(20, '\0'));
    ScopedTempDir dir;
    seed(dir, {liste, header});
    std::string out, err;
    std::optional<ProgramEnd> ending = start_up_ending(dir.disk(), err);
    ASSERT_FALSE(ending.has_value()) << ending->sentence;
    EXPECT_TRUE(list_check::consistent(dir.read("liste1.txt"), dir.read("NN1.txt")));
    EXPECT_EQ(err.find("supprimez"), std::string::npos) << err;
  }
}

// Any white space may stand between the primes, and before the first: such a
// list is read through once at start-up and then used as it stands.
TEST(StartUpDialogue, ListsWithOtherWhiteSpaceAreUsedAsTheyStand) {
  const struct {
    const char* what;
    std::string liste;
  } cases[] = {
      {"line ends of another system", "2\r\n3\r\n5\r\n7\r\n"},
      {"white space before 2", " 2 3 5 7 "},
      {"two blanks after 2 and tabs", "2  3\t5\t\t7 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // 35 = 5 x 7 is found by a walk over the listed primes; 143 = 11 x 13
    // makes it append two primes after the last one.
    dialogue::Outcome run = dialogue::run(
        {.input = "1\n35\n1\n143\n0\n0\n", .liste = c.liste, .header = "4 7"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("35 =  (5) X (7)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("143 =  (11) X (13)"), std::string::npos) << run.out;
    EXPECT_EQ(run.liste, c.liste + "11 13 ");
    EXPECT_EQ(run.header, "6 13");
  }
}

// A reader that meets a zero byte deep in a long list, where start-up does
// not look, heals it in place: no prime after it is lost, and nothing
// advises deleting the list.
TEST(StartUpDialogue, RegressionNulBytesDeepInTheListAdvisedDeletingIt) {
  const std::string sound = list_text_up_to(104729);  // 10,000 primes
  std::string liste = sound;
  constexpr size_t kHole = 20000;
  liste.replace(kHole, 100, std::string(100, '\0'));
  // A count near 1.2 10^9 sieves with the listed primes up to 34641, past
  // the hole.
  dialogue::Outcome run = dialogue::run(
      {.input = "3\n1200000000\n1200001000\n1\n0\n", .liste = liste, .header = "10000 104729"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err.find("supprimez"), std::string::npos) << run.err;
  EXPECT_TRUE(run.err.starts_with("Le fichier liste1.txt contenait ")) << run.err;
  EXPECT_NE(run.err.find("ils ont ete recalcules et reecrits a leur place"), std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("Il y a  45  nombres premiers"), std::string::npos) << run.out;
  EXPECT_EQ(run.liste, sound);
  EXPECT_EQ(run.header, "10000 104729");
}

TEST(StartUpDialogue, FilesThatCannotBeCreatedStopWithStatus2) {
  // A directory named liste1.txt opens for reading but cannot be written.
  dialogue::Outcome run = dialogue::run({.input = "0\n", .prepare = [](const ScopedTempDir& dir) {
                                           ::mkdir(dir.file("liste1.txt").c_str(), 0777);
                                         }});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(is_one_ascii_line(run.err)) << run.err;
  EXPECT_EQ(run.header, std::nullopt);
}

}  // namespace
