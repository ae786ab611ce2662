// The start-up repair of a list that a power cut left with NUL bytes: only
// NUL bytes, digits and white space may follow the first NUL byte, however
// far after it the rest lies (the list is checked a chunk of 64 KiB at a
// time); anything else stops start-up with status 2, both files untouched,
// the sentence naming where. A repair never cuts more than a few blocks.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/number_text.h"
#include "core/program_end.h"
#include "faulty_disk.h"
#include "primelist/startup.h"
#include "primelist/verification.h"
#include "primes_reference.h"
#include "store_ending.h"
#include "temp_dir.h"

namespace {

// Runs the start-up; the end it raised, or nullopt when it returned.
std::optional<ProgramEnd> start_up_ending(const ScopedTempDir& dir) {
  return ending_of([&] {
    ListStore store = dir.store();
    prepare_list_files(store);
  });
}

TEST(Repair, AByteNoCrashLeavesFarAfterTheFirstNulByteStopsStartUpWithBothFilesUntouched) {
  const std::string sound = "2 3 5 7 ";
  constexpr size_t kChunk = 1 << 16;
  // A letter, a control byte other than white space, a byte above 127.
  for (const char odd : {'x', '\x01', '\xff'}) {
    // Offsets of the byte in the list: the last byte of the first chunk, the
    // first byte of the second, and a byte of the fourth.
    for (size_t letter_at : {kChunk - 1, kChunk, 3 * kChunk + 100}) {
      SCOPED_TRACE("byte " + std::to_string(static_cast<unsigned char>(odd)) + " at byte " +
                   std::to_string(letter_at));
      std::string liste = sound + std::string(letter_at - sound.size(), '\0') +
                          std::string(1, odd) + " 1 ";
      // Digits of later appends between the NUL bytes, as a power cut leaves.
      liste.replace(sound.size() + 10, 3, "10 ");
      ScopedTempDir dir;
      write_file(dir.path() / "liste1.txt", liste);
      write_file(dir.path() / "NN1.txt", "4 7");
      std::optional<ProgramEnd> ending = start_up_ending(dir);
      ASSERT_TRUE(ending.has_value());
      EXPECT_EQ(ending->status, kExitFiles);
      EXPECT_NE(ending->sentence.find("endommage vers l'octet " +
                                      format_number(static_cast<int64_t>(letter_at))),
                std::string::npos)
          << ending->sentence;
      EXPECT_EQ(read_file(dir.path() / "liste1.txt"), liste);
      EXPECT_EQ(read_file(dir.path() / "NN1.txt"), "4 7");
    }
  }
}

// What a crash leaves at the end is at most a few blocks: a repair that
// would cut more bytes than NUL bytes off the list drops nothing and says
// how many bytes it would have dropped.
TEST(Repair, ACutOfMoreThanAFewBlocksDropsNothing) {
  constexpr size_t kFewBlocks = 4 * 4096;
  const std::string sound = "2 3 5 7 ";
  {
    ScopedTempDir dir;
    write_file(dir.path() / "liste1.txt", sound + '\0' + std::string(kFewBlocks, '4') + '\0');
    write_file(dir.path() / "NN1.txt", "4 7");
    EXPECT_EQ(start_up_ending(dir), std::nullopt);
    EXPECT_EQ(read_file(dir.path() / "liste1.txt"), sound);
  }
  ScopedTempDir dir;
  const std::string liste = sound + '\0' + std::string(kFewBlocks + 1, '4') + '\0';
  write_file(dir.path() / "liste1.txt", liste);
  write_file(dir.path() / "NN1.txt", "4 7");
  std::optional<ProgramEnd> ending = start_up_ending(dir);
  ASSERT_TRUE(ending.has_value());
  EXPECT_EQ(ending->status, kExitFiles);
  EXPECT_NE(ending->sentence.find("en retirerait " + std::to_string(kFewBlocks + 3) + " octets"),
            std::string::npos)
      << ending->sentence;
  EXPECT_EQ(ending->sentence.find("supprimez"), std::string::npos) << ending->sentence;
  EXPECT_EQ(read_file(dir.path() / "liste1.txt"), liste);
  EXPECT_EQ(read_file(dir.path() / "NN1.txt"), "4 7");
}

// A healing stopped by a failed write says how many numbers it rewrote and
// that the list is sound up to where it stopped; what it rewrote stays.
TEST(Repair, AHealingStoppedByAFailedWriteSaysHowFarItCame) {
  const std::string sound = list_text_up_to(20000);  // 2262 primes, up to 19997
  std::string liste = sound;
  for (const char* prime : {" 1009 ", " 2003 ", " 3001 ", " 4001 "}) {
    liste[liste.find(prime) + 3] = '1';  // 1019, 2013, 3011, 4011: wrong
  }
  ScopedTempDir dir;
  write_file(dir.path() / "liste1.txt", liste);
  write_file(dir.path() / "NN1.txt", "2262 19997");
  // The writes in place of the healing fail from the third on, as on a
  // full disk.
  FaultyDisk disk(dir);
  disk.fail(FaultyDisk::Call::pwrite, 3, ENOSPC);
  std::optional<ProgramEnd> ending = ending_of([&] {
    ListStore store = disk.store();
    verify_list(store);
  });
  ASSERT_TRUE(ending.has_value());
  EXPECT_EQ(ending->status, kExitFiles);
  // The third wrong number, 3011 for 3001, the prime of rank 431.
  EXPECT_NE(ending->sentence.find("s'est arretee (le disque est plein) au rang 431 (octet "),
            std::string::npos)
      << ending->sentence;
  EXPECT_NE(ending->sentence.find(": 2 nombres avaient ete recalcules et reecrits, la liste est "
                                  "exacte jusque-la ;"),
            std::string::npos)
      << ending->sentence;
  EXPECT_EQ(ending->sentence.find("telle quelle"), std::string::npos) << ending->sentence;
  const std::string after = read_file(dir.path() / "liste1.txt").value_or("");
  EXPECT_EQ(after.substr(0, sound.find(" 3001 ")), sound.substr(0, sound.find(" 3001 ")));
  EXPECT_EQ(after.substr(sound.find(" 3001 ")), liste.substr(sound.find(" 3001 ")));
}

}  // namespace
