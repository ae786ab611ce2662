// prem on real list files in a temporary directory: the numbers it decides
// without the files, the list and header growth a test causes, a header that
// another program moved on meanwhile, both arithmetics (machine words below
// 2^64, NTL above), and every small number against a reference.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "concat/prem.h"
#include "faulty_disk.h"
#include "primelist/list_file.h"
#include "primelist/walk_end.h"
#include "primes_reference.h"
#include "temp_dir.h"

namespace {

int test_value(ListFile& list, Header& known, const std::string& value) {
  return prem(list, known, NTL::conv<NTL::ZZ>(value.c_str()));
}

void seed(const ScopedTempDir& dir, const ListText& files) {
  dir.write("liste1.txt", files.liste);
  dir.write("NN1.txt", files.header);
}

Header header_of(const ListText& files) { return *parse_header(files.header); }

struct DecidedCase {
  const char* S;
  int expected;
};

TEST(Prem, DecidedBy2And3WithoutReadingTheFiles) {
  const DecidedCase cases[] = {
      {"0", 0}, {"1", 0}, {"2", 1},  // answered before any trial
      {"3", 1},                      // 2 exceeds the root 1
      {"4", 0},                      // 2 divides, and does not exceed the root 2
      {"9", 0},                      // 3 divides in the second trial
  };
  ScopedTempDir listed;
  seed(listed, list_up_to(3));
  FaultyDisk disk(listed);
  ListFile list(ListFile::Mode::read_append, disk.store());
  Header known{2, 3};
  {
    // The list stays open on the seeded files, but its disk now refuses
    // every open and every lock: a test that took the lock or read a file
    // would end the program with status 2.
    disk.fail(FaultyDisk::Call::open, disk.calls(FaultyDisk::Call::open) + 1, ENOENT);
    disk.fail(FaultyDisk::Call::flock, disk.calls(FaultyDisk::Call::flock) + 1, EBADF);
    disk.fail(FaultyDisk::Call::pread, disk.calls(FaultyDisk::Call::pread) + 1, EIO);
    for (const DecidedCase& c : cases) {
      SCOPED_TRACE(c.S);
      EXPECT_EQ(test_value(list, known, c.S), c.expected);
    }
    EXPECT_EQ(disk.calls(FaultyDisk::Call::open), 1) << "a file was opened";
    EXPECT_EQ(disk.calls(FaultyDisk::Call::flock), 0) << "the lock was taken";
    EXPECT_EQ(disk.calls(FaultyDisk::Call::pread), 0) << "the list was read";
  }
  EXPECT_EQ(known, (Header{2, 3}));
  EXPECT_EQ(listed.read("liste1.txt"), "2 3 ");
  EXPECT_EQ(listed.read("NN1.txt"), "2 3");
}

struct GrowthCase {
  const char* what;
  uint64_t seeded_last;  // the list holds the primes up to this one
  const char* S;
  int expected;
  uint64_t grown_last;  // the list holds the primes up to this one after
};

const GrowthCase kExtendCases[] = {
    {"11 appends 5, which exceeds its root 3", 3, "11", 1, 5},
    {"49 appends 5 and 7, which divides it", 3, "49", 0, 7},
    {"121 is tried with 11 itself: the bound is inclusive", 3, "121", 0, 11},
    {"25 is decided by the listed 5", 13, "25", 0, 13},
    {"a prime above the listed ones needs one prime past its root", 13, "1009", 1, 37},
};

TEST(Prem, ExtendsTheListJustAsFarAsTheTestNeeds) {
  for (const GrowthCase& c : kExtendCases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    ListText before = list_up_to(c.seeded_last);
    // A trailing line end that no rewrite of the header would keep.
    before.header += "\n";
    seed(dir, before);
    ListText after = list_up_to(c.grown_last);
    if (c.grown_last == c.seeded_last) after = before;
    ListFile list(ListFile::Mode::read_append, dir.store());
    Header known = header_of(before);
    EXPECT_EQ(test_value(list, known, c.S), c.expected);
    EXPECT_EQ(known, header_of(after));
    EXPECT_EQ(dir.read("liste1.txt"), after.liste);
    EXPECT_EQ(dir.read("NN1.txt"), after.header);
  }
}

// Another program listed primes up to 11 while this one still knew only 2
// and 3: the test must go on with the listed 5, 7 and 11, not append them
// a second time.
TEST(Prem, StaleKnownHeaderIsReadAfreshBeforeExtending) {
  ScopedTempDir dir;
  ListText listed = list_up_to(11);
  listed.header += "\n";
  seed(dir, listed);
  ListFile list(ListFile::Mode::read_append, dir.store());
  Header known{2, 3};
  EXPECT_EQ(test_value(list, known, "49"), 0);
  EXPECT_EQ(known, (Header{5, 11}));
  EXPECT_EQ(dir.read("liste1.txt"), listed.liste);
  EXPECT_EQ(dir.read("NN1.txt"), listed.header);

  known = {2, 3};
  EXPECT_EQ(test_value(list, known, "169"), 0);  // 13 squared
  EXPECT_EQ(known, (Header{6, 13}));
  EXPECT_EQ(dir.read("liste1.txt"), list_up_to(13).liste);
  EXPECT_EQ(dir.read("NN1.txt"), "6 13");
}

// PrimeTests starts from the header as it stands and keeps it up to date.
TEST(Prem, PrimeTestsKeepsTheHeaderItGrows) {
  ScopedTempDir dir;
  seed(dir, list_up_to(3));
  PrimeTests tests(kDefaultCeiling, dir.store());
  EXPECT_EQ(tests.known(), (Header{2, 3}));
  EXPECT_TRUE(tests.is_prime(NTL::ZZ(11)));
  EXPECT_EQ(tests.known(), (Header{3, 5}));
  EXPECT_FALSE(tests.is_prime(NTL::ZZ(25)));
  EXPECT_EQ(tests.known(), (Header{3, 5}));
  EXPECT_EQ(dir.read("NN1.txt"), "3 5");
}

const GrowthCase kArithmeticCases[] = {
    {"largest prime below 2^32: up to 65537, past its root 65535", 3, "4294967291", 1, 65537},
    {"2^32 + 1 = 641 x 6700417", 3, "4294967297", 0, 641},
    {"1000003 squared, in 64 bits", 3, "1000006000009", 0, 1000003},
    {"10^12 + 39 is prime: up to 1000003, past its root 10^6", 3, "1000000000039", 1, 1000003},
    {"2^64 - 1, the largest machine value, is divisible by 3", 3, "18446744073709551615", 0, 3},
    {"2^64, the first value beyond machine words", 3, "18446744073709551616", 0, 3},
    {"2^64 + 1 = 274177 x 67280421310721", 3, "18446744073709551617", 0, 274177},
    {"10^30 + 49, whose smallest factor is 5261, far beyond 64 bits", 3,
     "1000000000000000000000000000049", 0, 5261},
};

TEST(Prem, MachineAndBigArithmeticGiveTheSameVerdictsAndGrowth) {
  for (const GrowthCase& c : kArithmeticCases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    seed(dir, list_up_to(c.seeded_last));
    ListText after = list_up_to(c.grown_last);
    ListFile list(ListFile::Mode::read_append, dir.store());
    Header known{2, 3};
    EXPECT_EQ(test_value(list, known, c.S), c.expected);
    EXPECT_EQ(known, header_of(after));
    EXPECT_EQ(dir.read("liste1.txt"), after.liste);
    EXPECT_EQ(dir.read("NN1.txt"), after.header);
  }
}

TEST(Prem, EveryNumberUpTo30000AgreesWithTheReference) {
  constexpr uint64_t kTop = 30000;
  ScopedTempDir dir;
  seed(dir, list_up_to(3));
  ListFile list(ListFile::Mode::read_append, dir.store());
  Header known{2, 3};
  uint64_t largest_prime = 0;
  for (uint64_t s = 0; s <= kTop; ++s) {
    ASSERT_EQ(prem(list, known, NTL::conv<NTL::ZZ>(static_cast<long>(s))),
              is_prime_reference(s) ? 1 : 0)
        << s;
    if (is_prime_reference(s)) largest_prime = s;
  }
  // Composites stop at their smallest factor, below the root of the largest
  // prime; that prime needs the first prime above its root.
  uint64_t root = 0;
  while ((root + 1) * (root + 1) <= largest_prime) ++root;
  uint64_t last = root + 1;
  while (!is_prime_reference(last)) ++last;
  ListText after = list_up_to(last);
  EXPECT_EQ(known, header_of(after));
  EXPECT_EQ(dir.read("liste1.txt"), after.liste);
  EXPECT_EQ(dir.read("NN1.txt"), after.header);
}

// PrimeTests::decide, the menu's test of a piece that may extend the list:
// the verdict from the library, and the list prem's walk would leave, up to
// the ceiling.
class DecideTest : public ::testing::Test {
 protected:
  // decide on `value` in a directory seeded with the primes up to
  // `seeded_last`, under `ceiling`; the files afterwards.
  bool decide(uint64_t seeded_last, const std::string& value, int64_t ceiling, ListText& after) {
    ScopedTempDir dir;
    const ListText before = list_up_to(seeded_last);
    seed(dir, before);
    PrimeTests tests(ceiling, dir.store());
    bool prime = tests.decide(NTL::conv<NTL::ZZ>(value.c_str()));
    after = {*dir.read("liste1.txt"), *dir.read("NN1.txt")};
    // The primes known to be listed follow the list, so that the next pieces
    // are decided without the lock as far as it now reaches.
    EXPECT_EQ(tests.known(), header_of(after));
    return prime;
  }
};

TEST_F(DecideTest, BelowTheCeilingLeavesWhatPremsWalkLeaves) {
  std::vector<GrowthCase> cases(std::begin(kExtendCases), std::end(kExtendCases));
  cases.insert(cases.end(), std::begin(kArithmeticCases), std::end(kArithmeticCases));
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.what);
    ListText after;
    EXPECT_EQ(decide(c.seeded_last, c.S, kDefaultCeiling, after), c.expected == 1);
    const ListText expected = list_up_to(std::max(c.seeded_last, c.grown_last));
    EXPECT_EQ(after.liste, expected.liste);
    EXPECT_EQ(after.header, expected.header);
  }
}

TEST_F(DecideTest, BeyondTheCeilingTheListStopsThere) {
  const struct {
    const char* what;
    uint64_t seeded_last;
    const char* S;
    bool prime;
    int64_t ceiling;
    uint64_t last_after;
  } cases[] = {
      {"a prime whose root is past the ceiling", 3, "1000000007", true, 1000, 997},
      {"a prime ceiling is reached, not passed", 3, "1000000007", true, 1009, 1009},
      {"a composite whose smallest factor is past the ceiling", 3, "1000006000009", false, 1000,
       997},
      {"a composite whose smallest factor is within the ceiling", 3, "1009003027", false, 2000,
       1009},  // 1009 x 1000003
      {"the list past the ceiling: nothing appended", 20011, "1000036000099", false, 1000,
       20011},  // 1000003 x 1000033
      {"a 40-digit prime", 3, "1000000000000000000000000000000000000003", true, 1000, 997},
      {"a 40-digit semiprime", 3, "978029095799769338222011733121969435727", false, 1000, 997},
      {"a 40-digit prime, the list past the ceiling", 20011,
       "1000000000000000000000000000000000000003", true, 1000, 20011},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ListText after;
    EXPECT_EQ(decide(c.seeded_last, c.S, c.ceiling, after), c.prime);
    const ListText expected = list_up_to(c.last_after);
    EXPECT_EQ(after.liste, expected.liste);
    EXPECT_EQ(after.header, expected.header);
  }
}

TEST_F(DecideTest, EveryNumberUpTo30000AgreesWithPrem) {
  ScopedTempDir reference_dir;
  seed(reference_dir, list_up_to(3));
  ListFile list(ListFile::Mode::read_append, reference_dir.store());
  Header known{2, 3};
  std::vector<int> verdicts;
  for (long s = 0; s <= 30000; ++s) {
    verdicts.push_back(prem(list, known, NTL::ZZ(s)));
  }
  ScopedTempDir dir;
  seed(dir, list_up_to(3));
  PrimeTests tests(kDefaultCeiling, dir.store());
  for (long s = 0; s <= 30000; ++s) ASSERT_EQ(tests.decide(NTL::ZZ(s)), verdicts[s] == 1) << s;
  EXPECT_EQ(dir.read("liste1.txt"), reference_dir.read("liste1.txt"));
  EXPECT_EQ(dir.read("NN1.txt"), reference_dir.read("NN1.txt"));
}

}  // namespace
