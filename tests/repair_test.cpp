// The start-up repair of a list that a power cut left with NUL bytes: only
// NUL bytes, digits and white space may follow the first NUL byte, however
// far after it the rest lies (the list is checked a chunk of 64 KiB at a
// time); anything else stops start-up with status 2, both files untouched.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/program_end.h"
#include "primelist/startup.h"
#include "store_ending.h"
#include "temp_dir.h"

namespace {

// Runs the start-up; the end it raised, or nullopt when it returned.
std::optional<ProgramEnd> start_up_ending() {
  return ending_of([] {
    ListStore store;
    prepare_list_files(store);
  });
}

TEST(Repair, LetterFarAfterTheFirstNulByteStopsStartUpWithBothFilesUntouched) {
  const std::string sound = "2 3 5 7 ";
  constexpr size_t kChunk = 1 << 16;
  // Offsets of the letter in the list: the last byte of the first chunk, the
  // first byte of the second, and a byte of the fourth.
  for (size_t letter_at : {kChunk - 1, kChunk, 3 * kChunk + 100}) {
    SCOPED_TRACE("letter at byte " + std::to_string(letter_at));
    std::string liste = sound + std::string(letter_at - sound.size(), '\0') + "x 11 ";
    // Digits of later appends between the NUL bytes, as a power cut leaves.
    liste.replace(sound.size() + 10, 3, "13 ");
    ScopedTempDir dir;
    write_file(dir.path() / "liste1.txt", liste);
    write_file(dir.path() / "NN1.txt", "4 7");
    std::optional<ProgramEnd> ending = start_up_ending();
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->status, kExitFiles);
    EXPECT_NE(ending->sentence.find("apres des octets nuls"), std::string::npos)
        << ending->sentence;
    EXPECT_EQ(read_file(dir.path() / "liste1.txt"), liste);
    EXPECT_EQ(read_file(dir.path() / "NN1.txt"), "4 7");
  }
}

}  // namespace
