// NN1.txt when the system refuses a step of its rewrite or its read, in
// process through a faulty disk: a rename that fails falls back to the
// rewrite in place, a temporary name already taken is drawn again, and a
// header that can be written neither way is left as it was, with no
// temporary header left beside it and the errno of the failure; a header
// that cannot be read is a read error, never a missing header.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "faulty_disk.h"
#include "primelist/header.h"
#include "primelist/list_error.h"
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
  using Call = FaultyDisk::Call;
  struct Fault {
    Call call;
    int64_t nth;    // the first call of that kind to fail
    int error;      // 0: the calls put no byte (a pwrite that returns 0)
    int64_t times;  // how many fail
  };
  // The opens of a rewrite: the temporary, drawn again while its name is
  // taken (at most 16 times), then NN1.txt in place.
  const struct {
    const char* what;
    std::vector<Fault> faults;
    int returned;        // what write_header returns
    std::string header;  // NN1.txt afterwards
    int64_t renames;     // 1: the atomic way was taken to its rename
  } cases[] = {
      {"the rename fails: rewritten in place", {{Call::rename, 1, EXDEV, 1}}, 0, "5 11", 1},
      {"no temporary can be made: rewritten in place", {{Call::open, 1, ENOSPC, 1}}, 0, "5 11", 0},
      {"the temporary cannot be written, nor the header in place",
       {{Call::pwrite, 1, EIO, 2}},
       EIO,
       "4 7",
       0},
      {"the rename fails, and the header cannot be opened in place",
       {{Call::rename, 1, EROFS, 1}, {Call::open, 2, EACCES, 1}},
       EROFS,
       "4 7",
       1},
      {"the temporary's write puts no byte: rewritten in place",
       {{Call::pwrite, 1, 0, 1}},
       0,
       "5 11",
       0},
      {"no byte put, neither to the temporary nor in place",
       {{Call::pwrite, 1, 0, 2}},
       EIO,
       "4 7",
       0},
      {"the rename fails, and the header's close in place fails",
       {{Call::rename, 1, EXDEV, 1}, {Call::close, 2, EIO, 1}},
       EXDEV,
       "5 11",
       1},
      {"the temporary's close fails: rewritten in place", {{Call::close, 1, EIO, 1}}, 0, "5 11", 0},
      {"three temporary names already taken", {{Call::open, 1, EEXIST, 3}}, 0, "5 11", 1},
      {"every temporary name taken, and NN1.txt cannot be opened in place",
       {{Call::open, 1, EEXIST, 40}},
       EEXIST,
       "4 7",
       0},
      {"a temporary refused otherwise is not drawn again: rewritten in place",
       {{Call::open, 1, EACCES, 1}},
       0,
       "5 11",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    dir.write("liste1.txt", "2 3 5 7 11 ");
    dir.write("NN1.txt", "4 7");
    FaultyDisk disk(dir);
    for (const Fault& fault : c.faults) {
      if (fault.error == 0) {
        disk.cut_short(fault.call, fault.nth, 0, fault.times);
      } else {
        disk.fail(fault.call, fault.nth, fault.error, fault.times);
      }
    }
    EXPECT_EQ(write_header(disk, Header{5, 11}), c.returned);
    EXPECT_EQ(dir.read("NN1.txt"), c.header);
    EXPECT_EQ(disk.calls(Call::rename), c.renames);
    EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 7 11 ");
    EXPECT_EQ(others(dir), std::vector<std::string>{}) << "a temporary header was left";
  }
}

TEST(HeaderFaults, AHeaderThatCannotBeReadIsAReadErrorNeverAMissingHeader) {
  using Call = FaultyDisk::Call;
  const struct {
    const char* what;
    Call call;
    int error;
    std::string header;  // what read_header finds, or the errno it throws
  } cases[] = {
      {"the open fails (EIO)", Call::open, EIO, "read error EIO"},
      {"the open fails (EMFILE)", Call::open, EMFILE, "read error EMFILE"},
      {"the read fails (EIO)", Call::pread, EIO, "read error EIO"},
      {"the read is interrupted", Call::pread, EINTR, "4 7"},
      {"NN1.txt is missing", Call::open, ENOENT, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    dir.write("liste1.txt", "2 3 5 7 ");
    dir.write("NN1.txt", "4 7");
    FaultyDisk disk(dir);
    disk.fail(c.call, 1, c.error, 1);
    std::string found;
    try {
      const std::optional<Header> header = read_header(disk);
      found = header ? std::to_string(header->count) + " " + std::to_string(header->last) : "none";
    } catch (const ListError& e) {
      EXPECT_EQ(e.fault, ListFault::read_failed);
      EXPECT_STREQ(e.file, "NN1.txt");
      found = std::string("read error ") + (e.error == EIO      ? "EIO"
                                            : e.error == EMFILE ? "EMFILE"
                                                                : "other");
    }
    EXPECT_EQ(found, c.header);
    EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 7 ");
    EXPECT_EQ(dir.read("NN1.txt"), "4 7");
  }
}

}  // namespace
