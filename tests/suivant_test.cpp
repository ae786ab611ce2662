// The extension step and the walk by rank on small lists in a temporary
// directory, the fast step against the plain trial-division step, and a
// grown list against primesieve.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/program_end.h"
#include "primelist/list_file.h"
#include "primelist/suivant.h"
#include "primelist/unit.h"
#include "primelist/walk.h"
#include "primes_reference.h"
#include "primesieve_command.h"
#include "store_ending.h"
#include "temp_dir.h"

namespace {

void seed(const ScopedTempDir& dir, const std::string& list, const std::string& header) {
  dir.write("liste1.txt", list);
  dir.write("NN1.txt", header);
}

// Runs `steps` extension steps from the files of `dir` as they are, commits
// the header, and returns the list's text.
template <class Step>
std::string extend(const ScopedTempDir& dir, Step step, int steps) {
  ListFile list(ListFile::Mode::read_append, dir.store());
  {
    Unit unit(list);
    Header header = unit.header();
    for (int i = 0; i < steps; ++i) step(list, header.last, header.count);
    unit.commit(header);
  }
  return *dir.read("liste1.txt");
}

struct StepCase {
  const char* name;
  uint64_t last;  // last prime of the starting list
  int steps;
  uint64_t expected;  // last prime after the steps
};

class SuivantTest : public ::testing::TestWithParam<StepCase> {
 protected:
  ScopedTempDir dir_;
};

TEST_P(SuivantTest, AppendsTheNextPrimesAndCountsThem) {
  const StepCase& c = GetParam();
  std::string start = list_text_up_to(c.last);
  int64_t count = 0;
  for (char ch : start) count += ch == ' ';
  seed(dir_, start, std::to_string(count) + " " + std::to_string(c.last));
  EXPECT_EQ(extend(dir_, suivant, c.steps), list_text_up_to(c.expected));
  EXPECT_EQ(*dir_.read("NN1.txt"),
            std::to_string(count + c.steps) + " " + std::to_string(c.expected));
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, SuivantTest,
                         ::testing::Values(StepCase{"FirstStepFromInitialFiles", 3, 1, 5},
                                           StepCase{"FiveStepsFromInitialFiles", 3, 5, 17},
                                           // 25 (5 x 5) and 27 (3 x 9) are rejected.
                                           StepCase{"Rejects25And27", 23, 1, 29},
                                           // 49 is tested against 7: the bound is inclusive.
                                           StepCase{"Rejects49By7", 47, 1, 53},
                                           // Windows grow with the square of the last prime.
                                           StepCase{"CrossesManyWindows", 3, 3000, 27479}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SuivantEquivalence, SameBytesAsTrialDivisionFromManyStartingLists) {
  for (uint64_t last : {3u, 5u, 7u, 97u, 1009u, 7919u}) {
    for (int steps : {1, 2, 17, 400}) {
      std::string start = list_text_up_to(last);
      int64_t count = 0;
      for (char ch : start) count += ch == ' ';
      std::string header = std::to_string(count) + " " + std::to_string(last);
      std::string fast, reference;
      {
        ScopedTempDir dir;
        seed(dir, start, header);
        fast = extend(dir, suivant, steps);
      }
      {
        ScopedTempDir dir;
        seed(dir, start, header);
        reference = extend(dir, suivant_reference, steps);
      }
      EXPECT_EQ(fast, reference) << "from " << last << ", " << steps << " steps";
    }
  }
}

TEST(SuivantEquivalence, GrownListMatchesPrimesieve) {
  ScopedTempDir dir;
  seed(dir, "2 3 ", "2 3");
  std::string grown = extend(dir, suivant, 100000 - 2);
  // The 100,000th prime is 1,299,709.
  primesieve_command::Primes primes(1299709);
  std::string expected;
  for (std::string prime; primes.next(prime);) expected += prime + ' ';
  ASSERT_TRUE(primes.close());
  EXPECT_EQ(grown, expected);
  EXPECT_EQ(*dir.read("NN1.txt"), "100000 1299709");
}

TEST(Walk, NeedingRank3WithTwoListedPrimesExtendsAtOnce) {
  ScopedTempDir dir;
  seed(dir, "2 3 ", "2 3");
  ListFile list(ListFile::Mode::read_append, dir.store());
  {
    Unit unit(list);
    Walk walk(list, unit.header());
    std::vector<int64_t> got;
    for (int i = 0; i < 4; ++i) got.push_back(walk.next());
    EXPECT_EQ(got, (std::vector<int64_t>{2, 3, 5, 7}));
    EXPECT_EQ(walk.end(unit), (Header{4, 7}));
  }
  EXPECT_EQ(*dir.read("liste1.txt"), "2 3 5 7 ");
  EXPECT_EQ(*dir.read("NN1.txt"), "4 7");
}

TEST(Walk, EndingWithinTheListRewritesNothing) {
  ScopedTempDir dir;
  // A header with a line end shows that it is not rewritten.
  seed(dir, "2 3 5 7 11 ", "5 11\n");
  ListFile list(ListFile::Mode::read_append, dir.store());
  Header grown;
  {
    Unit unit(list);
    const Header header = unit.header();
    {
      Walk walk(list, header);
      for (int i = 0; i < 5; ++i) walk.next();
      EXPECT_EQ(walk.end(unit), header);
    }
    // A second walk that appends, then a third that does not: the header
    // returned is what NN1.txt holds.
    Walk second(list, header);
    for (int i = 0; i < 7; ++i) second.next();
    grown = second.end(unit);
    Walk third(list, grown);
    third.next();
    EXPECT_EQ(third.end(unit), grown);
  }
  EXPECT_EQ(grown, (Header{7, 17}));
  EXPECT_EQ(*dir.read("NN1.txt"), "7 17");
  EXPECT_EQ(*dir.read("liste1.txt"), "2 3 5 7 11 13 17 ");
}

TEST(Walk, ReadsListsLaidOutWithLineFeedsAndTabs) {
  ScopedTempDir dir;
  seed(dir, "2\n3\n5\t7\n", "4 7");
  ListFile list(ListFile::Mode::read_append, dir.store());
  std::vector<int64_t> got;
  {
    Unit unit(list);
    Walk walk(list, unit.header());
    for (int i = 0; i < 5; ++i) got.push_back(walk.next());
    walk.end(unit);
  }
  EXPECT_EQ(got, (std::vector<int64_t>{2, 3, 5, 7, 11}));
  EXPECT_EQ(*dir.read("liste1.txt"), "2\n3\n5\t7\n11 ");
}

// A walk that reaches the end of what its header counts checks that the
// list holds the header's last prime there: a header whose count is one
// short of its last prime (edited by hand between the start and the walk)
// must not make the walk append that prime a second time.
TEST(Walk, AHeaderThatDisagreesWithTheListStopsTheWalkBeforeItAppends) {
  ScopedTempDir dir;
  seed(dir, "2 3 5 7 11 13 ", "5 13");
  ListFile list(ListFile::Mode::read_append, dir.store());
  Walk walk(list, Header{5, 13});
  const std::optional<ProgramEnd> ending = ending_of([&] {
    for (int i = 0; i < 7; ++i) walk.next();
  });
  ASSERT_TRUE(ending.has_value()) << "the walk went on past a list it does not end";
  EXPECT_EQ(ending->status, 2);
  EXPECT_EQ(*dir.read("liste1.txt"), "2 3 5 7 11 13 ");
}

// The next prime after 2^63 - 1 would not fit: the step ends the program
// with status 3, a value the test catches, and appends nothing.
TEST(Suivant, BeyondTheLargest64BitValueEndsWithStatus3) {
  using Step = void (*)(ListFile&, int64_t&, int64_t&);
  for (Step step : {Step{suivant}, Step{suivant_reference}}) {
    ScopedTempDir dir;
    seed(dir, "2 3 5 7 ", "4 7");
    ListFile list(ListFile::Mode::read_append, dir.store());
    int64_t last = INT64_MAX;
    int64_t counter = 4;
    const std::optional<ProgramEnd> end = ending_of([&] { step(list, last, counter); });
    if (!end) {
      ADD_FAILURE() << "the step went beyond 2^63 - 1";
    } else {
      EXPECT_EQ(end->status, 3);
      EXPECT_EQ(end->sentence,
                "Le nombre premier suivant depasse 2^63 - 1, la limite de ce programme : le "
                "calcul s'arrete ici, la liste est conservee.");
    }
    EXPECT_EQ(counter, 4);
    list.flush();
    EXPECT_EQ(*dir.read("liste1.txt"), "2 3 5 7 ");
  }
}

}  // namespace
