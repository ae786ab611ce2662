// One wrong number in a canonical list, whatever it is, never spreads: each
// operation that reads it (sieving primes of a growth, of a range scan or of
// the growth a factorisation makes, a browse query, start-up for the last
// prime)
// finds it against the independent sieve and heals it in place, on the real
// binary. Afterwards the list is exactly the consecutive primes: no
// composite was ever appended.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/program_end.h"
#include "list_check.h"
#include "live_run.h"
#include "primelist/checked_reading.h"
#include "primelist/list_file.h"
#include "primelist/rank_offset.h"
#include "primes_reference.h"
#include "store_ending.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;

// The primes up to 200,000: 17,984 of them, the last 199999.
const std::string& sound_list() {
  static const std::string list = list_text_up_to(200000);
  return list;
}
const char* const kHeader = "17984 199999";

struct Damage {
  const char* what;
  std::string from, to;  // the text " from " becomes " to "
  int64_t rank;          // the rank of the damaged number
};

// 3989 is the prime of rank 550; 3989^2 = 15912121.
const Damage kMiddleDamage[] = {
    {"a composite of the same length", "3989", "3987", 550},
    {"a prime out of order", "3989", "3967", 550},
    {"a zero byte", "3989",
     std::string("39\0"
                 "9",
                 4),
     550},
};

const Damage kLastDamage = {"a digit changed in the last prime", "199999", "199997", 17984};

std::string damaged(const Damage& damage) {
  std::string list = sound_list();
  const size_t at = list.find(" " + damage.from + " ");
  list.replace(at + 1, damage.from.size(), damage.to);
  return list;
}

struct Operation {
  const char* what;
  std::string input;
  std::string shown;  // what standard output must hold
};

const Operation kOperations[] = {
    // The growth sieves past 3989^2 with the listed primes up to 3989.
    {"growth", "2\n=1100000\n=0\n0\n", ""},
    {"range scan", "3\n15900000\n15930000\n1\n0\n", ""},
    // A prime whose walk runs to 16000057: the list grows past 3989^2.
    {"factorisation", "1\n256000000000001\n0\n0\n", "256000000000001  est un nombre premier"},
    {"browse", "2\n*\n1\n550\n0\n0\n0\n", "[ 550 : 3989 ]"},
};

void expect_healed(const ScopedTempDir& dir, const live::Run& run, const live::Ending& ending,
                   int64_t rank, const std::string& shown) {
  EXPECT_EQ(ending.status, 1) << run.err();
  EXPECT_NE(run.err().find("Le fichier liste1.txt contenait un nombre faux ou illisible au rang " +
                           std::to_string(rank) + " "),
            std::string::npos)
      << run.err();
  EXPECT_EQ(run.err().find("supprimez"), std::string::npos) << run.err();
  EXPECT_NE(run.out().find(shown), std::string::npos);
  EXPECT_TRUE(dir.read("liste1.txt")->starts_with(sound_list()));
  EXPECT_TRUE(list_check::consistent(dir));
  EXPECT_TRUE(list_check::quiet_restart(dir));
}

// Runs the operation on the list with `damage` and checks that it healed it.
void expect_operation_heals(const Damage& damage, const Operation& op) {
  ScopedTempDir dir;
  dir.write("liste1.txt", damaged(damage));
  dir.write("NN1.txt", kHeader);
  live::Run run({.directory = dir.path(), .input = op.input});
  live::Ending ending = run.finish(kPatience);
  expect_healed(dir, run, ending, damage.rank, op.shown);
}

TEST(HealDialogue, EveryOperationHealsAWrongNumberItReads) {
  for (const Damage& damage : kMiddleDamage) {
    for (const Operation& op : kOperations) {
      SCOPED_TRACE(std::string(damage.what) + ", " + op.what);
      expect_operation_heals(damage, op);
    }
  }
}

// Start-up compares the last prime with the header: a wrong digit there is
// healed before any operation runs.
TEST(HealDialogue, StartUpHealsTheLastPrime) {
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.what);
    expect_operation_heals(kLastDamage, op);
  }
}

// In a list of another layout the offsets of the ranks are unknown: a wrong
// number met by a reader ends the program naming it, and nothing is written
// over the list (canonical text there would overwrite sound numbers).
TEST(HealDialogue, InAListOfAnotherLayoutAWrongNumberIsNeverWrittenOver) {
  const std::string liste = "2\n\n3\n5\n9\n11\n13\n";
  ScopedTempDir dir;
  dir.write("liste1.txt", liste);
  dir.write("NN1.txt", "6 13");
  // Read as start-up found it: not in the canonical layout.
  std::optional<ProgramEnd> ending = ending_of([&] {
    ListFile list(ListFile::Mode::read_only, dir.store());
    int64_t prime = 0;
    for (int64_t rank = 1; rank <= 6; ++rank) CheckedReading(list).next_prime(rank, prime);
  });
  ASSERT_TRUE(ending.has_value());
  EXPECT_EQ(ending->status, 2);
  EXPECT_NE(ending->sentence.find("contient 9 "), std::string::npos) << ending->sentence;
  EXPECT_EQ(dir.read("liste1.txt"), liste);
}

}  // namespace
