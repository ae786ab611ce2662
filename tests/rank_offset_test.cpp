// The offsets of ranks in a canonical list: the table of pi(10^d) behind
// them against primecount, and every offset of real lists against where a
// sequential read finds each prime, across every digit-class boundary and
// past the reader's 1 MiB prefix cache.
#include <gtest/gtest.h>

#include <cstdint>
#include <primecount.hpp>
#include <string>
#include <vector>

#include "list_check.h"
#include "primelist/list_file.h"
#include "primelist/rank_offset.h"
#include "primes_reference.h"
#include "temp_dir.h"

namespace {

int64_t power_of_ten(int d) {
  int64_t power = 1;
  for (int i = 0; i < d; ++i) power *= 10;
  return power;
}

// The prime of rank pi(10^d) has d digits, the next one d + 1: the table's
// entry for d is pi(10^d). primecount reaches 10^13 in well under a second.
TEST(RankOffset, DigitClassesFollowPrimecount) {
  for (int d = 1; d <= 13; ++d) {
    int64_t pi = primecount::pi(power_of_ten(d));
    EXPECT_EQ(rank_digits(pi), d) << "pi(10^" << d << ") = " << pi;
    EXPECT_EQ(rank_digits(pi + 1), d + 1) << "pi(10^" << d << ") = " << pi;
  }
}

// Beyond what primecount reaches quickly: each prime takes its digits and one
// blank, up to the last rank below 2^63 (pi(2^63 - 1) = 216289611853439384).
TEST(RankOffset, EachRankTakesItsDigitsAndOneBlank) {
  const int64_t pi_19 = 234057667276344607;  // pi(10^19)
  const int64_t pi_18 = 24739954287740860;   // pi(10^18)
  EXPECT_EQ(rank_digits(pi_18), 18);
  EXPECT_EQ(rank_digits(pi_18 + 1), 19);
  EXPECT_EQ(rank_digits(216289611853439384), 19);
  for (int64_t rank : {int64_t{1}, int64_t{4}, int64_t{5}, pi_18 - 1, pi_18, pi_18 + 1,
                       int64_t{216289611853439384}, pi_19 - 1}) {
    EXPECT_EQ(rank_offset(rank + 1) - rank_offset(rank), rank_digits(rank) + 1) << rank;
  }
  EXPECT_GT(canonical_size(216289611853439384), 0);  // no overflow below 2^63
}

// Every offset and every list size against a sequential read of a real list
// of 3 MiB, beyond the reader's prefix cache.
TEST(RankOffset, OffsetsMatchASequentialReadOfARealList) {
  const std::vector<int64_t> primes = reference_primes<int64_t>(3'000'000);
  const std::string text = list_check::list_text(primes, primes.size());
  ScopedTempDir dir;
  dir.write("liste1.txt", text);
  ListFile list(ListFile::Mode::read_only, dir.store());
  int64_t value = 0;
  for (size_t i = 0; i < primes.size(); ++i) {
    int64_t rank = static_cast<int64_t>(i) + 1;
    int64_t start = list.tell() + (i == 0 ? 0 : 1);
    ASSERT_TRUE(list.next(value));
    ASSERT_EQ(rank_offset(rank), start) << "rank " << rank;
    ASSERT_EQ(canonical_size(rank), list.tell() + 1) << "rank " << rank;
  }
  EXPECT_EQ(canonical_size(static_cast<int64_t>(primes.size())), static_cast<int64_t>(text.size()));
}

// Seeking to the offset of a rank reads its prime, on both sides of every
// digit-class boundary the list reaches, in any order (the reader's buffers
// are left wherever the previous seek put them).
TEST(RankOffset, SeekToAnOffsetReadsThePrimeOfTheRank) {
  const std::vector<int64_t> primes = reference_primes<int64_t>(3'000'000);
  ScopedTempDir dir;
  dir.write("liste1.txt", list_check::list_text(primes, primes.size()));
  ListFile list(ListFile::Mode::read_only, dir.store());
  const int64_t last = static_cast<int64_t>(primes.size());
  std::vector<int64_t> ranks = {last, 1, last - 1, 2, 3};
  for (int64_t boundary : {4, 25, 168, 1229, 9592, 78498}) {
    ranks.insert(ranks.end(), {boundary, boundary + 1, boundary - 1});
  }
  for (int64_t rank = 1; rank <= last; rank += 9973) ranks.push_back(rank);
  for (int64_t rank : ranks) {
    list.seek(rank_offset(rank));
    EXPECT_EQ(list.next_listed(), primes[static_cast<size_t>(rank - 1)]) << "rank " << rank;
  }
}

}  // namespace
