// What a growth will cost: the upper estimate of pi(x) against the exact
// counts (primecount), the bytes of a growth against the list it leaves,
// and the room the file-size limit leaves, which refuses a growth before a
// byte is written.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <cstdint>
#include <primecount.hpp>
#include <string>

#include "expected_texts.h"
#include "primelist/growth_cost.h"
#include "primelist/list_error.h"
#include "primelist/list_file.h"
#include "primelist/rank_offset.h"
#include "primelist/unit.h"
#include "primes_reference.h"
#include "temp_dir.h"

namespace {

using texts::num;

// pi(x) at the bounds where an estimate is most likely to fall short: the
// powers of ten (the numbers' lengths change there), the ceiling 2^32 and
// the program's limit.
TEST(GrowthCost, ThePrimeCountNeverFallsShortAndStaysClose) {
  std::vector<int64_t> bounds = {2, 3, 4, 10, 100, 355990, 355991, 4294967296, INT64_MAX};
  for (int64_t x = 10; x <= 1000000000000000000; x *= 10) bounds.push_back(x);
  for (int64_t x : bounds) {
    SCOPED_TRACE(x);
    const int64_t exact = x <= 1000000000000 ? primecount::pi(x) : 0;
    if (exact == 0) continue;
    EXPECT_GE(prime_count_above(x), exact);
    // Within 2 % of the count from 10^4 on, where the bytes matter.
    EXPECT_LE(prime_count_above(x), exact + (x >= 10000 ? exact / 50 + 3 : exact / 5 + 5));
  }
  // Every x up to 10^6: never below pi(x).
  const std::vector<int64_t> primes = reference_primes<int64_t>(1000000);
  size_t below = 0;
  for (int64_t x = 0; x <= 1000000; ++x) {
    while (below < primes.size() && primes[below] <= x) ++below;
    ASSERT_GE(prime_count_above(x), static_cast<int64_t>(below)) << x;
  }
  // Far away, the known counts: pi(10^18) and pi(2^63 - 1), clamped there.
  EXPECT_GE(prime_count_above(1000000000000000000), 24739954287740860);
  EXPECT_LE(prime_count_above(1000000000000000000), 24739954287740860 * 102 / 100);
  EXPECT_EQ(prime_count_above(INT64_MAX), kLargestRank);
}

TEST(GrowthCost, TheBytesOfAGrowthCoverTheListItLeaves) {
  const Header start{2, 3};
  // To a rank the bytes are exact: the canonical text of the ranks added.
  EXPECT_EQ(growth_bytes(start, GrowthGoal{1000, INT64_MAX}), canonical_size(1000) - 4);
  EXPECT_EQ(growth_bytes(Header{1000, 7919}, GrowthGoal{1000, INT64_MAX}), 0);
  // To a bound the growth ends with the first prime past it: never fewer
  // bytes than that list, at most 2 % more.
  for (int64_t bound : {int64_t{7919}, int64_t{1000000}, int64_t{4294967296}, int64_t{999999999989}}) {
    SCOPED_TRACE(bound);
    const int64_t listed = primecount::pi(bound) + 1;
    const int64_t exact = canonical_size(listed) - 4;
    EXPECT_GE(growth_bytes(start, GrowthGoal{INT64_MAX, bound}), exact);
    EXPECT_LE(growth_bytes(start, GrowthGoal{INT64_MAX, bound}), exact + exact / 50 + 64);
  }
  // A list already past the bound grows by nothing.
  EXPECT_EQ(growth_bytes(Header{1000, 7919}, GrowthGoal{INT64_MAX, 7000}), 0);
  // A short stretch far away costs its few primes, also on a list whose
  // count is not the rank of its last prime: 9223372036854775783 is the
  // largest prime below 2^63, and nothing lies between it and the limit.
  const Header far{3, 9223372036854775783};
  EXPECT_GT(growth_bytes(far, GrowthGoal{INT64_MAX, INT64_MAX - 1}), 0);
  EXPECT_LE(growth_bytes(far, GrowthGoal{INT64_MAX, INT64_MAX - 1}), 300);
  EXPECT_EQ(growth_bytes(far, GrowthGoal{13, INT64_MAX}), 10 * 20);
}

// The file-size limit of the process, set for the time of a test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_;
};

TEST(GrowthCost, AGrowthPastTheFileSizeLimitIsRefusedBeforeAByteIsWritten) {
  ScopedTempDir dir;
  dir.write("liste1.txt", "2 3 5 7 ");
  dir.write("NN1.txt", "4 7");
  // Large enough for whatever the test framework prints meanwhile.
  const FileSizeLimit limit(1000000);
  ListFile list(ListFile::Mode::read_append);
  {
    Unit unit(list);
    int error = 0;
    EXPECT_EQ(room_for_appends(list.descriptor(), error), 999992);
    EXPECT_EQ(error, EFBIG);
    // 100,000 primes take 710,484 bytes; 200,000 primes 1,510,484.
    EXPECT_NO_THROW(plan_growth(list, unit.header(), GrowthGoal{100000, INT64_MAX}));
    try {
      plan_growth(list, unit.header(), GrowthGoal{200000, INT64_MAX});
      ADD_FAILURE() << "a growth past the limit was not refused";
    } catch (const ListError& e) {
      EXPECT_EQ(e.fault, ListFault::no_room);
      EXPECT_EQ(e.error, EFBIG);
      EXPECT_EQ(e.value, canonical_size(200000) - 8);
      EXPECT_EQ(e.expected, 999992);
    }
  }
  EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 7 ");
  EXPECT_EQ(dir.read("NN1.txt"), "4 7");
}

}  // namespace
