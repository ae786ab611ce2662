// NN1.txt follows every long growth, whatever the operation: a program that
// reads it without the lock sees the count rise while the list grows, and a
// kill at a random moment leaves a header that counts a prefix of the list
// (the primes it names are the true ones), from which the next start
// repairs only the short tail.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "list_check.h"
#include "live_run.h"
#include "primelist/rank_offset.h"
#include "primesieve_command.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;

// The list is killed once it passes this size: long enough for the header
// to have been rewritten a few times on the way, whatever the build.
constexpr int64_t kKillPast = 200'000'000;

struct Growth {
  const char* what;
  std::string input;
};

const Growth kGrowths[] = {
    // Blocks of primes appended by the listing.
    {"listing to a rank", "2\n=60000000\n=0\n0\n"},
    // One prime at a time from suivant, in the walk of a prime near 10^18:
    // it reaches 10^9, 50 million primes.
    {"factorisation of a large prime", "1\n1000000000000000003\n0\n0\n"},
};

struct Counted {
  int64_t count = 0, last = 0;
};

Counted header_of(const ScopedTempDir& dir) {
  Counted header;
  std::istringstream(dir.read("NN1.txt").value_or("")) >> header.count >> header.last;
  return header;
}

TEST(HeaderFollowsGrowth, SeenRisingWithoutTheLockAndCountingAPrefixAfterAKill) {
  std::mt19937 random(static_cast<unsigned>(seed_from_environment("PREMIERS_GROWTH_SEED")));
  for (const Growth& growth : kGrowths) {
    SCOPED_TRACE(growth.what);
    ScopedTempDir dir;
    live::Run run({.directory = dir.path(), .input = growth.input, .output_discarded = true});
    std::set<std::string> seen;
    std::string ahead;  // a header seen counting primes not yet in the file
    ASSERT_TRUE(run.wait_until(
        [&] {
          const Counted header = header_of(dir);
          if (header.count > 2) seen.insert(dir.read("NN1.txt").value_or(""));
          // The list only grows: read after the header, it holds at least
          // what the header counted when it was written.
          const int64_t size = list_check::list_size(dir);
          if (header.count > 2 && size < canonical_size(header.count)) {
            ahead = std::to_string(header.count) + " primes counted, " + std::to_string(size) +
                    " bytes in the list";
          }
          return size > kKillPast;
        },
        kPatience))
        << "the list never grew past " << kKillPast << " bytes; " << run.err();
    EXPECT_EQ(ahead, "") << "NN1.txt counted primes that had not reached the list";
    // A random moment a little later: each look takes a few milliseconds.
    int looks = 0;
    const int wanted = static_cast<int>(random() % 40);
    run.wait_until([&] { return ++looks > wanted; }, kPatience);
    run.send(SIGKILL);
    ASSERT_EQ(run.finish(kPatience).signal, SIGKILL);
    // Counts on the way: the operation has not ended yet.
    EXPECT_GE(seen.size(), 1u) << "NN1.txt did not follow the growth";

    const Counted killed = header_of(dir);
    EXPECT_GT(killed.count, 2);
    EXPECT_EQ(killed.last, primesieve_command::nth_prime(killed.count))
        << "NN1.txt names a wrong prime";
    EXPECT_GE(list_check::list_size(dir), canonical_size(killed.count));

    live::Run next({.directory = dir.path(), .input = "0\n", .output_discarded = true});
    EXPECT_EQ(next.finish(kPatience).status, 1) << next.err();
    const Counted repaired = header_of(dir);
    EXPECT_GE(repaired.count, killed.count);
    EXPECT_EQ(repaired.last, primesieve_command::nth_prime(repaired.count));
    EXPECT_EQ(list_check::list_size(dir), canonical_size(repaired.count));
    EXPECT_TRUE(list_check::quiet_restart(dir));
  }
}

}  // namespace
