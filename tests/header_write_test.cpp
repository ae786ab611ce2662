// Rewriting NN1.txt in a hostile directory, on the real binary: links planted
// where the temporary header goes, temporaries left by killed programs, a
// header that is a link, a directory or protected, a directory closed to
// writing, and a full disk. The header must never be written through a link,
// must always tell the truth, and a run that cannot count its primes must
// not append any.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogue.h"
#include "expected_texts.h"
#include "list_check.h"
#include "live_run.h"
#include "outcome_check.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

namespace fs = std::filesystem;
using live::milliseconds;
using namespace texts;

// The names in `dir` that start with "NN1.txt.tmp".
std::vector<std::string> temporaries(const ScopedTempDir& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("NN1.txt.tmp")) names.push_back(name);
  }
  return names;
}

// Runs `input` to its end in `dir`; the files must then hold the first
// `count` primes.
void expect_run_lists(const ScopedTempDir& dir, const std::string& input, int64_t count) {
  live::Run run({.directory = dir.path(), .input = input, .output_discarded = true});
  live::Ending ending = run.finish(kPatience);
  EXPECT_EQ(ending.status, 1) << run.err();
  EXPECT_EQ(dir.read("liste1.txt"), list_text_up_to(nth_prime(count)));
  EXPECT_EQ(dir.read("NN1.txt"), num(count) + " " + num(nth_prime(count)));
}

// --- Links and leftovers -------------------------------------------------------

TEST(HeaderWrite, LinksPlantedWhereTheTemporaryGoesAreNeverFollowed) {
  // The names a temporary header has had or may have: the fixed one of
  // earlier versions and unique ones.
  const std::vector<std::string> planted = {"NN1.txt.tmp", "NN1.txt.tmp-aaaaaa",
                                            "NN1.txt.tmp-Zz09Zz"};
  ScopedTempDir dir;
  dir.write("victim", "precious");
  for (const std::string& name : planted) fs::create_symlink(dir.file("victim"), dir.file(name));
  dir.write("liste1.txt", "2 3 5 7 ");
  dir.write("NN1.txt", "4 7");
  expect_run_lists(dir, "2\n=100\n=200\n0\n0\n", 200);
  EXPECT_EQ(dir.read("victim"), "precious");
  // They are removed at start-up, as leftovers of killed programs are.
  EXPECT_EQ(temporaries(dir), std::vector<std::string>{});
}

TEST(HeaderWrite, TemporariesOfKilledProgramsAreRemovedAtTheNextStart) {
  ScopedTempDir dir;
  dir.write("liste1.txt", "2 3 5 7 ");
  dir.write("NN1.txt", "4 7");
  dir.write("NN1.txt.tmp-k1ll3d", "5 11");
  dir.write("NN1.txt.tmp", "4");
  dir.write("NN1.txt.tmpfile", "not ours");  // a name the program never makes
  expect_run_lists(dir, "0\n", 4);
  EXPECT_EQ(temporaries(dir), std::vector<std::string>{"NN1.txt.tmpfile"});
}

TEST(HeaderWrite, ATemporaryIsLeftAloneWhileAnotherProgramHoldsTheLock) {
  ScopedTempDir dir;
  dir.write("liste1.txt", "2 3 5 7 ");
  dir.write("NN1.txt", "4 7");
  dir.write("NN1.txt.tmp-w0rk1n", "4 7");  // the other program is writing it
  int other = ::open(dir.file("liste1.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  live::Run run({.directory = dir.path(), .input = "0\n", .output_discarded = true});
  // The files agree: the program needs no lock, and must not wait for this
  // one. Should it wait, the lock is released, so that the test ends.
  if (run.wait_until([&] { return run.blocked_on_lock(); }, kPatience)) {
    ADD_FAILURE() << "the program waited for the lock that another program held";
    ::close(other);
    other = -1;
  }
  live::Ending ending = run.finish(kPatience);
  EXPECT_EQ(ending.status, 1) << run.err();
  EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 7 ");
  EXPECT_EQ(dir.read("NN1.txt"), "4 7");
  if (other >= 0) {
    EXPECT_EQ(temporaries(dir), std::vector<std::string>{"NN1.txt.tmp-w0rk1n"});
    ::close(other);
  }
}

TEST(HeaderWrite, AHeaderThatIsALinkIsReplacedNotFollowed) {
  ScopedTempDir dir;
  dir.write("elsewhere", "4 7");
  fs::create_symlink(dir.file("elsewhere"), dir.file("NN1.txt"));
  dir.write("liste1.txt", "2 3 5 7 ");
  expect_run_lists(dir, "2\n=10\n0\n0\n", 10);
  EXPECT_FALSE(fs::is_symlink(dir.file("NN1.txt")));
  EXPECT_EQ(dir.read("elsewhere"), "4 7");
}

// --- A header that cannot be written -----------------------------------------

// Runs the program as a user without privileges when the tests run as root,
// who may write anywhere: a protected file or directory then protects.
std::vector<std::string> unprivileged() {
  if (::geteuid() != 0) return {};
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

TEST(HeaderWrite, ProtectedHeaderStopsTheRunBeforeItAppends) {
  struct Case {
    const char* what;
    const char* liste;
    std::optional<std::string> header;
    const char* input;
    std::string out;  // what the program writes before it stops
    std::string sentence;
  };
  const std::string& protected_sentence = kHeaderProtected;
  const Case cases[] = {
      {"a listing", "2 3 5 7 ", "4 7", "2\n5\n0\n0\n",
       main_menu() + banner(4, 7) + ask(4, 7) + listing_header(), protected_sentence},
      {"a factorisation", "2 3 5 7 ", "4 7", "1\n143\n0\n0\n",
       main_menu() + kDecompTitle + kNumberPrompt, protected_sentence},
      {"a repair at start-up", "2 3 5 7 11 13 ", "4 7", "0\n", "", protected_sentence},
      // A missing header makes both files anew: not when it cannot be made.
      {"both files made anew", "2 3 5 7 ", std::nullopt, "0\n", "", protected_sentence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    dir.write("liste1.txt", c.liste);
    if (c.header) dir.write("NN1.txt", *c.header);
    ::chmod(dir.file("liste1.txt").c_str(), 0666);
    ::chmod(dir.file("NN1.txt").c_str(), 0444);
    ::chmod(dir.path().c_str(), 0555);
    live::Run run({.directory = dir.path(), .input = c.input, .command_prefix = unprivileged()});
    live::Ending ending = run.finish(kPatience);
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_TRUE(dialogue::matches(
        dialogue::outcome_of(run, ending, dir),
        {.out = c.out, .liste = c.liste, .header = c.header, .status = 2, .err = c.sentence}));
  }
}

TEST(HeaderWrite, HeaderThatIsADirectoryStopsTheRepairBeforeItChangesTheList) {
  dialogue::Outcome run = dialogue::run(
      {.input = "0\n", .liste = "2 3 5 7", .prepare = [](const ScopedTempDir& dir) {
         ::mkdir(dir.file("NN1.txt").c_str(), 0777);
       }});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, kHeaderDirectory);
  EXPECT_EQ(run.liste, "2 3 5 7");
}

// Runs `input` as an unprivileged user in `dir`, holding "2 3 5 7 " and the
// header `header`, closed to writing (no temporary header can be made there):
// how the run ended and what it said.
std::pair<live::Ending, std::string> run_in_closed_directory(const ScopedTempDir& dir,
                                                             const std::string& header,
                                                             const std::string& input) {
  dir.write("liste1.txt", "2 3 5 7 ");
  dir.write("NN1.txt", header);
  ::chmod(dir.file("liste1.txt").c_str(), 0666);
  ::chmod(dir.file("NN1.txt").c_str(), 0666);
  ::chmod(dir.path().c_str(), 0555);
  live::Run run({.directory = dir.path(),
                 .input = input,
                 .output_discarded = true,
                 .command_prefix = unprivileged()});
  live::Ending ending = run.finish(kPatience);
  ::chmod(dir.path().c_str(), 0700);
  return {ending, run.err()};
}

TEST(HeaderWrite, DirectoryClosedToWritingRewritesTheHeaderInPlace) {
  ScopedTempDir dir;
  auto [ending, err] = run_in_closed_directory(dir, "4 7", "2\n=1000\n=2000\n0\n0\n");
  EXPECT_EQ(ending.status, 1) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(dir.read("liste1.txt"), list_text_up_to(nth_prime(2000)));
  EXPECT_EQ(dir.read("NN1.txt"), "2000 " + num(nth_prime(2000)));
}

// A header rewritten in place that gets shorter (a repair that counts fewer
// primes than the header said) must not keep the end of the old text.
TEST(HeaderWrite, AShorterHeaderRewrittenInPlaceKeepsNothingOfTheOldOne) {
  ScopedTempDir dir;
  auto [ending, err] = run_in_closed_directory(dir, "30 113", "0\n");
  EXPECT_EQ(ending.status, 1) << err;
  EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 7 ");
  EXPECT_EQ(dir.read("NN1.txt"), "4 7");
}

// On a read-only file system the list itself cannot be opened for appending:
// the program stops before it changes anything, and says why.
TEST(HeaderWrite, ReadOnlyFileSystemStopsBeforeAnyChangeAndSaysWhy) {
  struct Case {
    const char* what;
    const char* liste;
    const char* input;
    std::string out;  // what the program writes before it stops
  };
  const Case cases[] = {
      {"a listing", "2 3 5 7 ", "2\n5\n0\n0\n", main_menu()},
      {"a repair at start-up", "2 3 5 7 11 13 ", "0\n", ""},
  };
  // The directory mounted on itself read-only, in a mount namespace of its own.
  const std::vector<std::string> read_only = {
      "unshare",
      "--user",
      "--map-root-user",
      "--mount",
      "sh",
      "-c",
      "mount --bind . . && mount -o remount,bind,ro . && cd \"$PWD\" && exec \"$0\""};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    dir.write("liste1.txt", c.liste);
    dir.write("NN1.txt", "4 7");
    live::Run run({.directory = dir.path(), .input = c.input, .command_prefix = read_only});
    live::Ending ending = run.finish(kPatience);
    EXPECT_TRUE(dialogue::matches(
        dialogue::outcome_of(run, ending, dir),
        {.out = c.out, .liste = c.liste, .header = "4 7", .status = 2, .err = kListReadOnly}));
  }
}

// --- A full disk ---------------------------------------------------------------

// What a run on a small disk left: how it ended and what it said.
struct SmallDiskRun {
  live::Ending ending;
  std::string err;
  bool disk_made = false;  // the small disk was mounted and the files copied back
};

// Runs `input` from a fresh list on a small file system of its own (tmpfs,
// in a mount namespace of its own) mounted in `dir`, and copies the list
// files back to `dir`.
SmallDiskRun run_on_small_disk(const ScopedTempDir& dir, const std::string& input,
                               const std::string& mount_options) {
  fs::create_directory(dir.file("disk"));
  dir.write("liste1.txt", "2 3 ");
  dir.write("NN1.txt", "2 3");
  std::string script =
      "mount -t tmpfs -o " + mount_options +
      " tmpfs disk && cp liste1.txt NN1.txt disk/ && "
      "cd disk && \"$0\"; status=$?; cp liste1.txt NN1.txt .. && ls -A > ../left.txt; "
      "exit $status";
  live::Run run(
      {.directory = dir.path(),
       .input = input,
       .output_discarded = true,
       .command_prefix = {"unshare", "--user", "--map-root-user", "--mount", "sh", "-c", script}});
  SmallDiskRun result{run.finish(kPatience), run.err()};
  // Nothing but the two list files is left there: no temporary header.
  result.disk_made = dir.read("left.txt") == "NN1.txt\nliste1.txt\n";
  return result;
}

// A growth whose end is not known beforehand: the walk of 1000003^2, a piece
// of [4] [1], goes one prime at a time to 1000003, about 530 KB of list.
TEST(HeaderWrite, FullDiskLeavesAHeaderThatCountsEveryPrimeWritten) {
  ScopedTempDir dir;
  SmallDiskRun run = run_on_small_disk(dir, "4\n1\n1000006000009\n0\n0\n0\n", "size=256k");
  ASSERT_TRUE(run.disk_made);
  EXPECT_EQ(run.ending.status, 2);
  EXPECT_EQ(run.err, list_write_failed(kDiskFullReason));
  int64_t count = 0;
  EXPECT_TRUE(list_check::consistent(dir, &count));
  EXPECT_GT(count, 20000);  // the disk held about 256 KiB of them
  EXPECT_TRUE(list_check::quiet_restart(dir));
}

// A growth whose end is known (=1000000: 8 MB) does not start on a disk
// with less room: both files stay as they were, the sentence names the
// bytes, and the listing asks again.
TEST(HeaderWrite, AGrowthThatCannotFitOnTheDiskIsRefusedBeforeItStarts) {
  ScopedTempDir dir;
  SmallDiskRun run = run_on_small_disk(dir, "2\n=1000000\n0\n0\n", "size=256k");
  ASSERT_TRUE(run.disk_made);
  EXPECT_EQ(run.ending.status, 1);
  // The room is the disk's free space less a margin: at most 256 KiB.
  const std::string start =
      "La liste grandirait d'environ 8245901 octets, mais le disque n'en a que ";
  ASSERT_TRUE(run.err.starts_with(start)) << run.err;
  const int64_t room = std::stoll(run.err.substr(start.size()));
  EXPECT_LE(room, 262144);
  EXPECT_EQ(run.err, growth_refused(8245901, room, false));
  EXPECT_EQ(dir.read("liste1.txt"), "2 3 ");
  EXPECT_EQ(dir.read("NN1.txt"), "2 3");
}

TEST(HeaderWrite, NoRoomForATemporaryHeaderRewritesItInPlace) {
  // Three inodes: the directory and the two list files; no temporary fits.
  ScopedTempDir dir;
  SmallDiskRun run = run_on_small_disk(dir, "2\n=1000\n=5000\n0\n0\n", "size=1m,nr_inodes=3");
  ASSERT_TRUE(run.disk_made);
  EXPECT_EQ(run.ending.status, 1) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.read("liste1.txt"), list_text_up_to(nth_prime(5000)));
  EXPECT_EQ(dir.read("NN1.txt"), "5000 " + num(nth_prime(5000)));
}

}  // namespace
