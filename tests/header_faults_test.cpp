// The rewrite of NN1.txt when the system refuses a step of it, in process
// through a faulty disk: a rename that fails falls back to the rewrite in
// place, and a header that can be written neither way is left as it was,
// with no temporary header left beside it and the errno of the failure.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "faulty_disk.h"
#include "primelist/header.h"
#include "temp_dir.h"

namespace {

// The names in `dir` but the two list files.
std::vector<std::string> others(const ScopedTempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name != "liste1.txt" && name != "NN1.txt") names.push_back(name);
  }
  return names;
}

TEST(HeaderFaults, ARewriteTheSystemRefusesIsMadeInPlaceOrLeavesTheHeaderAsItWas) {
  struct Fault {
    FaultyDisk::Call call;
    int64_t nth;  // the first call of that kind to fail
    int error;
    int64_t times;  // how many fail
  };
  const struct {
    const char* what;
    std::vector<Fault> faults;
    int returned;        // what write_header returns
    std::string header;  // NN1.txt afterwards
  } cases[] = {
      {"the rename fails: rewritten in place",
       {{FaultyDisk::Call::rename, 1, EXDEV, 1}},
       0,
       "5 11"},
      {"no temporary can be made: rewritten in place",
       {{FaultyDisk::Call::open, 1, ENOSPC, 1}},
       0,
       "5 11"},
      {"the temporary cannot be written, nor the header in place",
       {{FaultyDisk::Call::pwrite, 1, EIO, 2}},
       EIO,
       "4 7"},
      {"the rename fails, and the header cannot be opened in place",
       {{FaultyDisk::Call::rename, 1, EROFS, 1}, {FaultyDisk::Call::open, 2, EACCES, 1}},
       EROFS,
       "4 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    dir.write("liste1.txt", "2 3 5 7 11 ");
    dir.write("NN1.txt", "4 7");
    FaultyDisk disk(dir);
    for (const Fault& fault : c.faults) disk.fail(fault.call, fault.nth, fault.error, fault.times);
    EXPECT_EQ(write_header(disk, Header{5, 11}), c.returned);
    EXPECT_EQ(dir.read("NN1.txt"), c.header);
    EXPECT_EQ(others(dir), std::vector<std::string>{}) << "a temporary header was left";
  }
}

}  // namespace
