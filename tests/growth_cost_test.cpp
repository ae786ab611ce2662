// What a growth will cost: the upper estimate of pi(x) against known
// counts, the bytes of a growth against the list it leaves,
// and the room the file-size limit or the disk leaves, which refuses a growth
// before a byte is written.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "faulty_disk.h"
#include "primelist/growth_cost.h"
#include "primelist/list_error.h"
#include "primelist/list_file.h"
#include "primelist/rank_offset.h"
#include "primelist/unit.h"
#include "primes_reference.h"
#include "temp_dir.h"

namespace {

struct KnownCount {
  int64_t x;
  int64_t pi;  // the number of primes up to x
};

// pi(x) where an estimate is most likely to fall short: the powers of ten
// (the numbers' lengths change there), the ceiling 2^32 and the largest
// prime below 10^12.
constexpr KnownCount kKnownCounts[] = {
    {10, 4},
    {100, 25},
    {1000, 168},
    {7919, 1000},  // the prime of rank 1000
    {10000, 1229},
    {100000, 9592},
    {1000000, 78498},
    {10000000, 664579},
    {100000000, 5761455},
    {1000000000, 50847534},
    {4294967296, 203280221},  // 2^32, the default ceiling
    {10000000000, 455052511},
    {100000000000, 4118054813},
    {999999999989, 37607912018},  // the largest prime below 10^12
    {1000000000000, 37607912018},
    {10000000000000, 346065536839},
    {100000000000000, 3204941750802},
    {1000000000000000, 29844570422669},
    {10000000000000000, 279238341033925},
    {100000000000000000, 2623557157654233},
    {1000000000000000000, 24739954287740860},
};

TEST(GrowthCost, ThePrimeCountNeverFallsShortAndStaysClose) {
  for (const KnownCount& known : kKnownCounts) {
    SCOPED_TRACE(known.x);
    EXPECT_GE(prime_count_above(known.x), known.pi);
    // Within 2 % of the count from 10^4 on, where the bytes matter.
    const int64_t slack = known.x >= 10000 ? known.pi / 50 + 3 : known.pi / 5 + 10;
    EXPECT_LE(prime_count_above(known.x), known.pi + slack);
  }
  // Every x up to 10^6: never below pi(x).
  const std::vector<int64_t> primes = reference_primes<int64_t>(1000000);
  size_t below = 0;
  for (int64_t x = 0; x <= 1000000; ++x) {
    while (below < primes.size() && primes[below] <= x) ++below;
    ASSERT_GE(prime_count_above(x), static_cast<int64_t>(below)) << x;
  }
  // The program's limit: every rank there is.
  EXPECT_EQ(prime_count_above(INT64_MAX), kLargestRank);
}

// pi(x) of the table.
int64_t known_pi(int64_t x) {
  for (const KnownCount& known : kKnownCounts) {
    if (known.x == x) return known.pi;
  }
  throw std::logic_error("no known count");
}

TEST(GrowthCost, TheBytesOfAGrowthCoverTheListItLeaves) {
  const Header start{2, 3};
  // To a rank the bytes are exact: the canonical text of the ranks added.
  EXPECT_EQ(growth_bytes(start, GrowthGoal{1000, INT64_MAX}), canonical_size(1000) - 4);
  EXPECT_EQ(growth_bytes(Header{1000, 7919}, GrowthGoal{1000, INT64_MAX}), 0);
  // To a bound the growth ends with the first prime past it: never fewer
  // bytes than that list, at most 2 % more.
  for (int64_t bound :
       {int64_t{7919}, int64_t{1000000}, int64_t{4294967296}, int64_t{999999999989}}) {
    SCOPED_TRACE(bound);
    const int64_t listed = known_pi(bound) + 1;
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

// A growth that does not fit in the room left, whichever limit leaves the
// least: the file-size limit (the list holds 8 bytes), or the free space of
// the disk less its margin of 64 KiB (statvfs counts whole blocks).
TEST(GrowthCost, AGrowthPastTheRoomLeftIsRefusedBeforeAByteIsWritten) {
  const struct {
    const char* what;
    std::function<void(FaultyDisk&)> limit;
    int64_t room;  // what room_for_appends finds
    int error;     // the limit it names
  } cases[] = {
      {"the file-size limit", [](FaultyDisk& disk) { disk.limit_file_size(1000000); }, 999992,
       EFBIG},
      {"a disk with little free space", [](FaultyDisk& disk) { disk.leave_room(1064960 + 100); },
       1064960 - 65536, ENOSPC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    dir.write("liste1.txt", "2 3 5 7 ");
    dir.write("NN1.txt", "4 7");
    FaultyDisk disk(dir);
    c.limit(disk);
    ListFile list(ListFile::Mode::read_append, disk.store());
    {
      Unit unit(list);
      int error = 0;
      EXPECT_EQ(room_for_appends(list.disk(), list.descriptor(), error), c.room);
      EXPECT_EQ(error, c.error);
      // 100,000 primes take 710,484 bytes; 200,000 primes 1,510,484.
      EXPECT_NO_THROW(plan_growth(list, unit.header(), GrowthGoal{100000, INT64_MAX}));
      try {
        plan_growth(list, unit.header(), GrowthGoal{200000, INT64_MAX});
        ADD_FAILURE() << "a growth past the limit was not refused";
      } catch (const ListError& e) {
        EXPECT_EQ(e.fault, ListFault::no_room);
        EXPECT_EQ(e.error, c.error);
        EXPECT_EQ(e.value, canonical_size(200000) - 8);
        EXPECT_EQ(e.expected, c.room);
      }
    }
    EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 7 ");
    EXPECT_EQ(dir.read("NN1.txt"), "4 7");
  }
}

}  // namespace
