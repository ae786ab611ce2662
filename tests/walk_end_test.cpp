// The growth of one walk under the ceiling, in-process on real list files:
// through the walk's last divisor when it lies within the ceiling, through
// the last prime under the ceiling otherwise, never past the list's own end
// when that is further, and whether the ceiling held the list back.
#include <gtest/gtest.h>

#include <string>

#include "primelist/header.h"
#include "primelist/list_file.h"
#include "primelist/unit.h"
#include "primelist/walk_end.h"
#include "primes_reference.h"
#include "temp_dir.h"

namespace {

std::string header_up_to(uint64_t last) { return list_up_to(last).header; }

TEST(WalkEnd, GrowsToTheWalksLastDivisorWithinTheCeiling) {
  const struct {
    const char* what;
    uint64_t seeded_last;
    int64_t from;  // the walk ends at the first prime at or above this
    int64_t ceiling;
    bool reached;
    int64_t ceiling_in_force;
    uint64_t last_after;
  } cases[] = {
      {"the walk's end within the ceiling", 3, 99, 1000, true, 1000, 101},
      {"a prime bound is the walk's end", 3, 97, 1000, true, 1000, 97},
      {"a prime ceiling is reached, not passed", 3, 98, 101, true, 101, 101},
      {"no prime between the bound and a ceiling that is not prime", 3, 99, 100, false, 100, 97},
      {"a bound past the ceiling", 3, 1000, 100, false, 100, 97},
      {"a bound beyond 64 bits", 3, INT64_MAX, 100, false, 100, 97},
      {"a bound within a list past the ceiling: nothing appended", 1009, 99, 100, true, 1009, 1009},
      {"a bound past a list past the ceiling: the list's end holds", 1009, 2000, 100, false, 1009,
       1009},
      {"a bound within the list: nothing appended", 101, 50, 1000, true, 1000, 101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    dir.write(kListPath, list_text_up_to(c.seeded_last));
    dir.write(kHeaderPath, header_up_to(c.seeded_last));
    ListFile list(ListFile::Mode::read_append, dir.store());
    WalkEnd end;
    Header header;
    {
      Unit unit(list);
      end = grow_to_walk_end(list, unit, c.from, c.ceiling);
      header = unit.header();
    }
    EXPECT_EQ(end.reached, c.reached);
    EXPECT_EQ(end.ceiling, c.ceiling_in_force);
    EXPECT_EQ(header, *parse_header(header_up_to(c.last_after)));
    EXPECT_EQ(dir.read(kListPath), list_text_up_to(c.last_after));
    EXPECT_EQ(dir.read(kHeaderPath), header_up_to(c.last_after));
  }
}

}  // namespace
