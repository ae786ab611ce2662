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
#include <vector>

#include "dialogue.h"
#include "list_check.h"
#include "listing_texts.h"
#include "live_run.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using dialogue::main_menu;
using live::milliseconds;
using namespace listing;

constexpr milliseconds kPatience{60000};

// The names in the current directory that start with "NN1.txt.tmp".
std::vector<std::string> temporaries() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("NN1.txt.tmp")) names.push_back(name);
  }
  return names;
}

// Runs `input` to its end; the files must then hold the first `count` primes.
void expect_run_lists(const std::string& input, int64_t count) {
  live::Run run({.input = input, .output_discarded = true});
  live::Ending ending = run.finish(kPatience);
  EXPECT_EQ(ending.status, 1) << run.err();
  EXPECT_EQ(read_file("liste1.txt"), list_text_up_to(nth_prime(count)));
  EXPECT_EQ(read_file("NN1.txt"), num(count) + " " + num(nth_prime(count)));
}

// --- Links and leftovers -------------------------------------------------------

TEST(HeaderWrite, LinksPlantedWhereTheTemporaryGoesAreNeverFollowed) {
  // The names a temporary header has had or may have: the fixed one of
  // earlier versions and unique ones.
  const std::vector<std::string> planted = {"NN1.txt.tmp", "NN1.txt.tmp-aaaaaa",
                                            "NN1.txt.tmp-Zz09Zz"};
  ScopedTempDir dir;
  write_file("victim", "precious");
  for (const std::string& name : planted) fs::create_symlink(dir.path() / "victim", name);
  write_file("liste1.txt", "2 3 5 7 ");
  write_file("NN1.txt", "4 7");
  expect_run_lists("2\n=100\n=200\n0\n0\n", 200);
  EXPECT_EQ(read_file("victim"), "precious");
  // They are removed at start-up, as leftovers of killed programs are.
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

TEST(HeaderWrite, TemporariesOfKilledProgramsAreRemovedAtTheNextStart) {
  ScopedTempDir dir;
  write_file("liste1.txt", "2 3 5 7 ");
  write_file("NN1.txt", "4 7");
  write_file("NN1.txt.tmp-k1ll3d", "5 11");
  write_file("NN1.txt.tmp", "4");
  write_file("NN1.txt.tmpfile", "not ours");  // a name the program never makes
  expect_run_lists("0\n", 4);
  EXPECT_EQ(temporaries(), std::vector<std::string>{"NN1.txt.tmpfile"});
}

TEST(HeaderWrite, ATemporaryIsLeftAloneWhileAnotherProgramHoldsTheLock) {
  ScopedTempDir dir;
  write_file("liste1.txt", "2 3 5 7 ");
  write_file("NN1.txt", "4 7");
  write_file("NN1.txt.tmp-w0rk1n", "4 7");  // the other program is writing it
  int other = ::open("liste1.txt", O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  expect_run_lists("0\n", 4);
  EXPECT_EQ(temporaries(), std::vector<std::string>{"NN1.txt.tmp-w0rk1n"});
  ::close(other);
}

TEST(HeaderWrite, AHeaderThatIsALinkIsReplacedNotFollowed) {
  ScopedTempDir dir;
  write_file("elsewhere", "4 7");
  fs::create_symlink(dir.path() / "elsewhere", "NN1.txt");
  write_file("liste1.txt", "2 3 5 7 ");
  expect_run_lists("2\n=10\n0\n0\n", 10);
  EXPECT_FALSE(fs::is_symlink("NN1.txt"));
  EXPECT_EQ(read_file("elsewhere"), "4 7");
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
  const std::string protected_sentence =
      "Impossible d'ecrire le fichier NN1.txt (acces refuse) : rien n'a ete ajoute a "
      "liste1.txt ; rendez NN1.txt ou le repertoire courant accessible en ecriture, puis "
      "relancez le programme.\n";
  const Case cases[] = {
      {"a listing", "2 3 5 7 ", "4 7", "2\n5\n0\n0\n",
       main_menu() + banner(4, 7) + ask(4, 7) + listing_header(), protected_sentence},
      {"a factorisation", "2 3 5 7 ", "4 7", "1\n143\n0\n0\n",
       main_menu() + "\n" + std::string(107, '_') +
           " \n \n \t *****  DECOMPOSITION D'UN ENTIER N EN FACTEURS PREMIERS.  ***** " +
           " \n \n \n \t N ? : ",
       protected_sentence},
      {"a repair at start-up", "2 3 5 7 11 13 ", "4 7", "0\n", "", protected_sentence},
      // A missing header makes both files anew: not when it cannot be made.
      {"both files made anew", "2 3 5 7 ", std::nullopt, "0\n", "", protected_sentence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    write_file("liste1.txt", c.liste);
    if (c.header) write_file("NN1.txt", *c.header);
    ::chmod("liste1.txt", 0666);
    ::chmod("NN1.txt", 0444);
    ::chmod(".", 0555);
    live::Run run({.input = c.input, .command_prefix = unprivileged()});
    live::Ending ending = run.finish(kPatience);
    ::chmod(".", 0700);
    EXPECT_EQ(ending.status, 2);
    EXPECT_EQ(run.out(), c.out);
    EXPECT_EQ(run.err(), c.sentence);
    EXPECT_EQ(read_file("liste1.txt"), c.liste);
    EXPECT_EQ(read_file("NN1.txt"), c.header);
  }
}

TEST(HeaderWrite, HeaderThatIsADirectoryStopsTheRepairBeforeItChangesTheList) {
  dialogue::Outcome run = dialogue::run(
      {.input = "0\n", .liste = "2 3 5 7", .prepare = [](const std::string&) {
         ::mkdir("NN1.txt", 0777);
       }});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "Impossible d'ecrire le fichier NN1.txt (c'est un repertoire) : rien n'a ete ajoute "
            "a liste1.txt ; remplacez le repertoire NN1.txt par un fichier vide de ce nom, que le "
            "programme refera a partir de la liste.\n");
  EXPECT_EQ(run.liste, "2 3 5 7");
}

TEST(HeaderWrite, DirectoryClosedToWritingRewritesTheHeaderInPlace) {
  ScopedTempDir dir;
  write_file("liste1.txt", "2 3 5 7 ");
  write_file("NN1.txt", "4 7");
  ::chmod("liste1.txt", 0666);
  ::chmod("NN1.txt", 0666);
  ::chmod(".", 0555);
  live::Run run({.input = "2\n=1000\n=2000\n0\n0\n",
                 .output_discarded = true,
                 .command_prefix = unprivileged()});
  live::Ending ending = run.finish(kPatience);
  ::chmod(".", 0700);
  EXPECT_EQ(ending.status, 1) << run.err();
  EXPECT_EQ(run.err(), "");
  EXPECT_EQ(read_file("liste1.txt"), list_text_up_to(nth_prime(2000)));
  EXPECT_EQ(read_file("NN1.txt"), "2000 " + num(nth_prime(2000)));
}

// --- A full disk ---------------------------------------------------------------

// What a run on a small disk left: how it ended and what it said.
struct SmallDiskRun {
  live::Ending ending;
  std::string err;
  bool disk_made = false;  // the small disk was mounted and the files copied back
};

// Runs `input` from a fresh list on a small file system of its own (tmpfs,
// in a mount namespace of its own), and copies the list files back here.
SmallDiskRun run_on_small_disk(const std::string& input, const std::string& mount_options) {
  fs::create_directory("disk");
  write_file("liste1.txt", "2 3 ");
  write_file("NN1.txt", "2 3");
  std::string script =
      "mount -t tmpfs -o " + mount_options + " tmpfs disk && cp liste1.txt NN1.txt disk/ && "
      "cd disk && \"$0\"; status=$?; cp liste1.txt NN1.txt .. && ls -A > ../left.txt; "
      "exit $status";
  live::Run run({.input = input,
                 .output_discarded = true,
                 .command_prefix = {"unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
                                    script}});
  SmallDiskRun result{run.finish(kPatience), run.err()};
  // Nothing but the two list files is left there: no temporary header.
  result.disk_made = read_file("left.txt") == "NN1.txt\nliste1.txt\n";
  return result;
}

TEST(HeaderWrite, FullDiskLeavesAHeaderThatCountsEveryPrimeWritten) {
  ScopedTempDir dir;
  SmallDiskRun run = run_on_small_disk("2\n=1000000\n0\n0\n", "size=256k");
  ASSERT_TRUE(run.disk_made);
  EXPECT_EQ(run.ending.status, 2);
  EXPECT_EQ(run.err,
            "Impossible d'ecrire dans le fichier liste1.txt (le disque est plein) : les nombres "
            "premiers deja ecrits restent comptes dans NN1.txt.\n");
  int64_t count = 0;
  EXPECT_TRUE(list_check::consistent(read_file("liste1.txt"), read_file("NN1.txt"), &count));
  EXPECT_GT(count, 20000);  // the disk held about 256 KiB of them
  EXPECT_TRUE(list_check::quiet_restart());
}

TEST(HeaderWrite, NoRoomForATemporaryHeaderRewritesItInPlace) {
  // Three inodes: the directory and the two list files; no temporary fits.
  ScopedTempDir dir;
  SmallDiskRun run = run_on_small_disk("2\n=1000\n=5000\n0\n0\n", "size=1m,nr_inodes=3");
  ASSERT_TRUE(run.disk_made);
  EXPECT_EQ(run.ending.status, 1) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(read_file("liste1.txt"), list_text_up_to(nth_prime(5000)));
  EXPECT_EQ(read_file("NN1.txt"), "5000 " + num(nth_prime(5000)));
}

}  // namespace
