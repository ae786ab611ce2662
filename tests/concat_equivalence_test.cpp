// The concatenation searches against their reference, in-process on real
// list files: the walks only for the pieces that may extend the list (with
// verdicts kept from one number to the next) must print the same bytes and
// leave the same liste1.txt and NN1.txt as a walk for every piece, from a
// fresh list and from a long one, over ranges that cross a power of ten or
// the square of the last listed prime, and with numbers of 19 and 20 digits,
// below and beyond 2^64.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "concat/concat_n.h"
#include "concat/n_concat.h"
#include "concat/piece_tests.h"
#include "dialogue.h"
#include "primelist/header.h"
#include "primelist/walk_end.h"
#include "temp_dir.h"
#include "ui/console.h"

namespace {

struct Outcome {
  std::string out;
  std::optional<std::string> liste;
  std::optional<std::string> header;
  bool operator==(const Outcome&) const = default;
};

// The list files a run starts from.
struct Seed {
  std::string liste;
  std::string header;
};

const Seed kFresh{"2 3 ", "2 3"};

// The primes up to 999983, whose square is 999966000289.
const Seed& long_list() {
  static const Seed seed = [] {
    dialogue::Dialogue files;
    dialogue::seed_list_up_to(files, 1000000);
    return Seed{*files.liste, *files.header};
  }();
  return seed;
}

// Runs concatN (choice 1) or Nconcat (2, 3) on `input` in a directory seeded
// with `seed`, as the concatenation menu starts them.
Outcome run(const Seed& seed, int choice, const std::string& input, PieceTesting testing,
            int64_t ceiling = kDefaultCeiling) {
  ScopedTempDir dir;
  dir.write(kListPath, seed.liste);
  dir.write(kHeaderPath, seed.header);
  Outcome outcome;
  console::Console console;
  console.redirect(input, &outcome.out);
  if (choice == 1) {
    concatN(console, ceiling, dir.store(), testing);
  } else {
    Nconcat(console, choice == 3, ceiling, dir.store(), testing);
  }
  console.redirect("", nullptr);
  outcome.liste = dir.read(kListPath);
  outcome.header = dir.read(kHeaderPath);
  return outcome;
}

struct EquivalenceCase {
  const char* what;
  const Seed& seed;
  int choice;
  std::string input;  // bounds and display choice, or numbers and answers
};

void expect_same_as_reference(const EquivalenceCase& c) {
  SCOPED_TRACE(c.what);
  Outcome ours = run(c.seed, c.choice, c.input, PieceTesting::walk_to_extend);
  Outcome reference = run(c.seed, c.choice, c.input, PieceTesting::walk_every_piece);
  EXPECT_EQ(ours.out, reference.out);
  EXPECT_EQ(ours.liste, reference.liste);
  EXPECT_EQ(ours.header, reference.header);
  // The search did reach its end.
  EXPECT_NE(ours.out.find(c.choice == 1 ? "Effectif" : "Il y a"), std::string::npos);
}

TEST(ConcatEquivalence, RangeSearchesFromAFreshList) {
  const EquivalenceCase cases[] = {
      {"[2] full list up to 3000", kFresh, 2, "1\n3000\n0\n"},
      {"[2] count only up to 30000", kFresh, 2, "1\n30000\n1\n"},
      {"[3] full list up to 100000", kFresh, 3, "1\n100000\n0\n"},
      {"[3] count only from 5", kFresh, 3, "5\n40000\n1\n"},
      {"[2] across 10^4", kFresh, 2, "9990\n10010\n0\n"},
      {"[3] across 10^5", kFresh, 3, "99900\n100100\n0\n"},
      {"[2] across 10^6, the list grown on the way", kFresh, 2, "999990\n1000010\n0\n"},
      {"[2] one number", kFresh, 2, "2357\n2357\n0\n"},
      {"[2] across 10^19, up to 20 digits below 2^64", kFresh, 2,
       "9999999999999999980\n10000000000000000020\n0\n"},
      {"[3] across 10^19", kFresh, 3, "9999999999999999980\n10000000000000000020\n0\n"},
      {"[2] 20 digits beyond 2^64", kFresh, 2, "20000000000000000000\n20000000000000000010\n0\n"},
      {"[2] across 10^20, up to 21 digits", kFresh, 2,
       "99999999999999999990\n100000000000000000010\n0\n"},
      {"[3] 20 digits beyond 2^64", kFresh, 3, "30000000000000000000\n30000000000000000012\n0\n"},
  };
  for (const EquivalenceCase& c : cases) expect_same_as_reference(c);
}

TEST(ConcatEquivalence, RangeSearchesFromALongList) {
  const EquivalenceCase cases[] = {
      {"[2] full list up to 20000", long_list(), 2, "1\n20000\n0\n"},
      {"[3] count only up to 300000", long_list(), 3, "1\n300000\n1\n"},
      {"[2] across the square of the last listed prime", long_list(), 2,
       "999966000270\n999966000310\n0\n"},
      {"[3] across 10^12, past that square", long_list(), 3, "999999999000\n1000000001000\n0\n"},
      {"[2] across 10^19", long_list(), 2, "9999999999999999980\n10000000000000000020\n0\n"},
      {"[2] 20 digits beyond 2^64", long_list(), 2,
       "20000000000000000000\n20000000000000000010\n0\n"},
  };
  for (const EquivalenceCase& c : cases) expect_same_as_reference(c);
}

TEST(ConcatEquivalence, SplitsOfOneNumber) {
  // The long pieces of the last two end in even digits: their walks stop at 2.
  const std::string numbers =
      "3137\n1\n203\n1\n1000000007\n1\n2357111317192346802\n1\n23571113171923468024\n0\n";
  const EquivalenceCase cases[] = {
      {"from a fresh list", kFresh, 1, numbers},
      {"from a long list", long_list(), 1, numbers},
  };
  for (const EquivalenceCase& c : cases) expect_same_as_reference(c);
}

// A prime piece of 20 digits would walk to 3 10^9: its verdict comes from
// the library, and the list grows only up to the ceiling.
TEST(ConcatEquivalence, TwentyDigitPrimePiecesUnderACeiling) {
  const std::string input = "100000000000000000513\n0\n";
  const std::string split = "Pour  100000000000000000513 :  ( 10000000000000000051 3 )  ";
  dialogue::Dialogue up_to_997;
  dialogue::seed_list_up_to(up_to_997, 997);
  Outcome fresh = run(kFresh, 1, input, PieceTesting::walk_to_extend, 1000);
  EXPECT_NE(fresh.out.find(split), std::string::npos) << fresh.out;
  EXPECT_NE(fresh.out.find("possibles = 1 "), std::string::npos) << fresh.out;
  EXPECT_EQ(fresh.liste, up_to_997.liste);
  EXPECT_EQ(fresh.header, up_to_997.header);
  // A list past the ceiling is the ceiling: nothing appended.
  Outcome listed = run(long_list(), 1, input, PieceTesting::walk_to_extend, 1000);
  EXPECT_EQ(listed.out, fresh.out);
  EXPECT_EQ(listed.liste, long_list().liste);
  EXPECT_EQ(listed.header, long_list().header);
}

}  // namespace
