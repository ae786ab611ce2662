// A far range's buckets live in an unnamed file of the list's directory,
// on the real binary: a kill while the file is in use leaves nothing behind,
// and a write of it that the system refuses ends the listing with a
// sentence, the list as it was.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "live_run.h"
#include "primes_reference.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;

// Enough sieving primes for every number below 1.2 10^11, thousands of
// them above 2^16, which go through the buckets.
const ListText& far_list() {
  static const ListText files = list_up_to(350000);
  return files;
}

void write_list(const ScopedTempDir& dir) {
  dir.write("liste1.txt", far_list().liste);
  dir.write("NN1.txt", far_list().header);
}

std::set<std::string> names_in(const std::filesystem::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The unnamed file that the process `pid` holds open in `directory`, as
// /proc shows it ("DIR/#INODE (deleted)"), if any.
std::optional<std::string> unnamed_file(pid_t pid, const std::filesystem::path& directory) {
  std::error_code error;
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (target.starts_with(directory.string() + "/#") && target.ends_with(" (deleted)")) {
      return target;
    }
  }
  return std::nullopt;
}

TEST(FarRangeLive, AKillWhileSievingLeavesNoFileBehind) {
  ScopedTempDir dir;
  write_list(dir);
  const std::set<std::string> before = names_in(dir.path());
  live::Run run({.directory = dir.path(),
                 .arguments = {"lister", "1e11", "1e11+2e10"},
                 .output_discarded = true});
  ASSERT_TRUE(
      run.wait_until([&] { return unnamed_file(run.pid(), dir.path()).has_value(); }, kPatience))
      << run.err();
  run.send(SIGKILL);
  EXPECT_EQ(run.finish(kPatience).signal, SIGKILL);
  EXPECT_EQ(names_in(dir.path()), before);
  EXPECT_EQ(dir.read("liste1.txt"), far_list().liste);
  EXPECT_EQ(dir.read("NN1.txt"), far_list().header);
}

TEST(FarRangeLive, ARefusedWriteOfTheBucketsEndsWithItsSentence) {
  ScopedTempDir dir;
  write_list(dir);
  live::Run run({.directory = dir.path(),
                 .arguments = {"lister", "1e11", "1e11+1e9"},
                 .file_size_limit = 65536});
  EXPECT_EQ(run.finish(kPatience).status, 2);
  EXPECT_EQ(run.out(), "");
  EXPECT_EQ(run.err(),
            "Le fichier temporaire du crible ne peut pas etre cree, ecrit ou lu (la taille "
            "permise pour un fichier est atteinte) : le calcul s'arrete, la liste est conservee "
            "; relevez la limite de taille des fichiers (ulimit -f), puis relancez le "
            "programme.\n");
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"NN1.txt", "liste1.txt"}));
  EXPECT_EQ(dir.read("liste1.txt"), far_list().liste);
  EXPECT_EQ(dir.read("NN1.txt"), far_list().header);
}

}  // namespace
