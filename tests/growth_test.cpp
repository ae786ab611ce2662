// Growth by blocks with decimal text built by addition: the decimal counter
// across every change of length, and the list, its header and the listing
// entries byte for byte against the plain steps (suivant_reference and
// print_listing_entry) and against primesieve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/decimal_counter.h"
#include "core/program_end.h"
#include "listing/listing_entries.h"
#include "listing/ranked_entry.h"
#include "primelist/growth.h"
#include "primelist/list_file.h"
#include "primelist/suivant.h"
#include "primelist/unit.h"
#include "primes_reference.h"
#include "primesieve_command.h"
#include "store_ending.h"
#include "temp_dir.h"
#include "ui/console.h"

namespace {

std::string text_of(const DecimalCounter& counter) {
  char out[20 + DecimalCounter::kSlack];
  return std::string(out, counter.put(out));
}

TEST(DecimalCounter, AddsLikeBinaryAcrossCarriesAndNewDigits) {
  struct Case {
    uint64_t start;
    uint32_t step;
  };
  const Case cases[] = {{0, 1},
                        {3, 2},
                        {7, 4},
                        {8, 2},
                        {9, 1},
                        {95, 5},
                        {97, 1500},
                        {99, 1},
                        {989, 11},
                        {99999989, 12},
                        {199999991, 10},
                        {1234567890123, 999},
                        {999999999999999989u, 38},
                        {9223372036854775783u, 24},
                        {18446744073709551557u, 58}};
  for (const Case& c : cases) {
    DecimalCounter counter(c.start);
    EXPECT_EQ(text_of(counter), std::to_string(c.start));
    // Many steps in a row, so that the carries build on earlier ones.
    uint64_t value = c.start;
    for (int i = 0; i < 300 && value <= UINT64_MAX - c.step; ++i) {
      counter.add(c.step);
      value += c.step;
      ASSERT_EQ(text_of(counter), std::to_string(value)) << "from " << c.start << " by " << c.step;
    }
  }
}

std::string header_text(int64_t count, int64_t last) {
  return std::to_string(count) + " " + std::to_string(last);
}

// The list files of `dir` as a command left them, with what it printed and
// the prime before the last.
struct Outcome {
  std::string liste;
  std::string header;
  std::string listing;
  int64_t before = 0;
};

// What `grow_to` leaves in `dir`, run under the lock with the console
// captured; it returns the prime before the last.
template <class GrowTo>
Outcome outcome_of(const ScopedTempDir& dir, GrowTo grow_to) {
  Outcome outcome;
  console::Console console;
  console.redirect("", &outcome.listing);
  {
    ListFile list(ListFile::Mode::read_append, dir.store());
    Unit unit(list);
    Header header = unit.header();
    outcome.before = grow_to(console.out(), list, header);
    unit.commit(header);
  }
  console.redirect("", nullptr);
  outcome.liste = *dir.read("liste1.txt");
  outcome.header = *dir.read("NN1.txt");
  return outcome;
}

// Grows the list of `dir` to `goal` by blocks, the listing built by addition.
Outcome by_blocks(const ScopedTempDir& dir, GrowthGoal goal) {
  return outcome_of(dir, [&](console::Writer& out, ListFile& list, Header& header) {
    ListingEntries entries(out, header.count, header.last);
    return grow(list, header, goal, &entries);
  });
}

// The same by plain steps, as the listing did them one prime at a time.
Outcome by_steps(const ScopedTempDir& dir, GrowthGoal goal) {
  return outcome_of(dir, [&](console::Writer& out, ListFile& list, Header& header) {
    int64_t before = header.last;
    while (header.count < goal.rank && header.last <= goal.bound) {
      before = header.last;
      suivant_reference(list, header.last, header.count);
      if (header.last <= goal.bound) print_listing_entry(out, header.count, header.last);
    }
    return before;
  });
}

TEST(GrowthEquivalence, SameFilesAndListingAsPlainStepsFromManyLists) {
  // Lists ending at small primes, at a rank 100m and 100m + 1, and just
  // below a new number of digits in the ranks (1229 primes up to 9973) and
  // in the primes (99991, then 100003).
  for (uint64_t last : {3u, 5u, 7u, 97u, 541u, 547u, 1009u, 9973u, 99991u}) {
    const std::string start = list_text_up_to(last);
    int64_t count = 0;
    for (char ch : start) count += ch == ' ';
    struct Goal {
      int64_t steps;  // a rank goal: this many primes more
      int64_t bound;  // otherwise a bound goal
    };
    for (Goal g : {Goal{1, 0}, Goal{2, 0}, Goal{99, 0}, Goal{100, 0}, Goal{101, 0}, Goal{1700, 0},
                   Goal{0, static_cast<int64_t>(last)}, Goal{0, static_cast<int64_t>(last) + 1},
                   Goal{0, 40000}, Goal{0, static_cast<int64_t>(last) * 3}}) {
      GrowthGoal goal = g.steps > 0 ? GrowthGoal{count + g.steps, INT64_MAX}
                                    : GrowthGoal{INT64_MAX, g.bound};
      Outcome fast, plain;
      {
        ScopedTempDir dir;
        dir.write("liste1.txt", start);
        dir.write("NN1.txt", header_text(count, static_cast<int64_t>(last)));
        fast = by_blocks(dir, goal);
      }
      {
        ScopedTempDir dir;
        dir.write("liste1.txt", start);
        dir.write("NN1.txt", header_text(count, static_cast<int64_t>(last)));
        plain = by_steps(dir, goal);
      }
      const std::string where = "from " + std::to_string(last) + ", goal rank " +
                                std::to_string(goal.rank) + " bound " + std::to_string(goal.bound);
      EXPECT_EQ(fast.liste, plain.liste) << where;
      EXPECT_EQ(fast.header, plain.header) << where;
      EXPECT_EQ(fast.listing, plain.listing) << where;
      EXPECT_EQ(fast.before, plain.before) << where;
    }
  }
}

// How a growth that met damage ended: its status and sentence, and both
// files as the way out left them.
struct DamagedEnd {
  int status = -1;
  std::string sentence;
  std::string liste;
  std::string header;
};

template <class Grow>
DamagedEnd grow_into_damage(const std::string& start, int64_t count, int64_t last, Grow grow_by) {
  ScopedTempDir dir;
  dir.write("liste1.txt", start);
  dir.write("NN1.txt", header_text(count, last));
  DamagedEnd end;
  std::optional<ProgramEnd> program_end = ending_of([&] {
    ListFile list(ListFile::Mode::read_append, dir.store());
    Unit unit(list);
    Header header = unit.header();
    grow_by(list, header);
  });
  if (program_end) {
    end.status = program_end->status;
    end.sentence = program_end->sentence;
  } else {
    ADD_FAILURE() << "the damage went unnoticed";
  }
  end.liste = *dir.read("liste1.txt");
  end.header = *dir.read("NN1.txt");
  return end;
}

// Damage among the sieving primes that only a later window reads (the first
// window above 99991 reads them up to 1087, the second up to 1493): a letter
// and the NUL bytes of a power cut in place of 1201. The windows sieved
// ahead from the list's first bytes must not hide it: the list's reader meets
// it as it did when every window was sieved from the list, and the program
// ends the same way with the same files.
TEST(GrowthEquivalence, DamageAmongLaterSievingPrimesEndsAsWithSingleSteps) {
  const std::string sound = list_text_up_to(99991);
  const int64_t count = 9592;
  for (std::string damage : {std::string("12x1 "), std::string("\0\0\0\0 ", 5)}) {
    std::string start = sound;
    start.replace(start.find(" 1201 ") + 1, damage.size(), damage);
    const GrowthGoal goal{count + 200000, INT64_MAX};
    DamagedEnd blocks = grow_into_damage(start, count, 99991, [&](ListFile& list, Header header) {
      grow(list, header, goal, nullptr);
    });
    DamagedEnd steps = grow_into_damage(start, count, 99991, [&](ListFile& list, Header header) {
      while (header.count < goal.rank) suivant(list, header.last, header.count);
    });
    EXPECT_EQ(blocks.status, 2);
    EXPECT_EQ(blocks.status, steps.status);
    EXPECT_EQ(blocks.sentence, steps.sentence);
    EXPECT_TRUE(blocks.liste == steps.liste) << "liste1.txt differs";
    EXPECT_EQ(blocks.header, steps.header);
    // The first window's primes were appended and counted on the way out.
    EXPECT_NE(blocks.header, header_text(count, 99991));
  }
}

// Ten million primes from the initial list, grown by a million at a time
// with the listing; the list and every entry against primesieve's primes.
TEST(GrowthEquivalence, TenMillionPrimesListedAsPrimesieveGivesThem) {
  constexpr int64_t kPrimes = 10000000;
  constexpr int64_t kPerCommand = 1000000;
  ScopedTempDir dir;
  dir.write("liste1.txt", "2 3 ");
  dir.write("NN1.txt", "2 3");
  primesieve_command::Primes primesieve(179424673);  // the 10,000,000th prime
  std::string prime;
  ASSERT_TRUE(primesieve.next(prime) && prime == "2");
  ASSERT_TRUE(primesieve.next(prime) && prime == "3");
  std::string expected_list = "2 3 ";
  std::string listing;
  console::Console console;
  console.redirect("", &listing);
  ListFile list(ListFile::Mode::read_append, dir.store());
  Header header;
  {
    Unit unit(list);
    header = unit.header();
    while (header.count < kPrimes) {
      ListingEntries entries(console.out(), header.count, header.last);
      const int64_t first = header.count + 1;
      const int64_t rank = std::min(header.count + kPerCommand, kPrimes);
      grow(list, header, GrowthGoal{rank, INT64_MAX}, &entries);
      console.out().flush();
      std::string expected;
      for (int64_t rank = first; rank <= header.count; ++rank) {
        ASSERT_TRUE(primesieve.next(prime)) << "primesieve ended before rank " << rank;
        if ((rank - 1) % 100 == 0) expected += " \n \n \n ";
        expected += "   [ " + std::to_string(rank) + " : " + prime + " ] ";
        expected_list += prime + ' ';
      }
      ASSERT_EQ(listing, expected) << "ranks " << first << " to " << header.count;
      listing.clear();
    }
    unit.commit(header);
  }
  console.redirect("", nullptr);
  EXPECT_FALSE(primesieve.next(prime));
  EXPECT_EQ(header_text(header.count, header.last), "10000000 179424673");
  EXPECT_EQ(*dir.read("NN1.txt"), "10000000 179424673");
  EXPECT_TRUE(*dir.read("liste1.txt") == expected_list) << "liste1.txt differs from primesieve";
}

}  // namespace
