// Fault injection: the program is killed outright (SIGKILL, which it cannot
// catch) at random moments while it extends the list, again and again in one
// directory, each time started anew with the same commands. Whatever it was
// doing (starting, repairing, appending, rewriting the header, ending), the
// list must stay the consecutive primes, and no prime that a header once
// counted may ever be lost. PREMIERS_FAULT_SEED fixes the random seed, which
// a failure names, so that a failing series of kills can be replayed.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "list_check.h"
#include "live_run.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;

// The count of NN1.txt, read independently of the program; -1 when it is not
// "count last".
int64_t counted(const std::optional<std::string>& header) {
  if (!header) return -1;
  char* end = nullptr;
  int64_t count = std::strtoll(header->c_str(), &end, 10);
  if (end == header->c_str() || *end != ' ') return -1;
  return count;
}

TEST(FaultInjection, KilledAtRandomMomentsTheListLosesNoCountedPrime) {
  constexpr int kKills = 30;
  // Ten listings of 50000 primes each (the header is rewritten after each):
  // a run lasts about as long as the longest delay before the kill, so that
  // kills fall in every part of it.
  std::string input = "2\n";
  for (int i = 0; i < 10; ++i) input += "50000\n";
  input += "0\n0\n";
  const auto seed = static_cast<unsigned>(seed_from_environment("PREMIERS_FAULT_SEED"));
  SCOPED_TRACE("random seed " + std::to_string(seed) + " (PREMIERS_FAULT_SEED replays it)");
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, 100);  // milliseconds

  ScopedTempDir dir;
  // The highest count any header showed so far; 0 while no header has been
  // written (the first kill may fall before start-up has created the files).
  int64_t most_counted = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    live::Run run({.directory = dir.path(), .input = input, .output_discarded = true});
    // The random moment of the kill, not a wait for anything.
    std::this_thread::sleep_for(milliseconds(delay(random)));
    run.send(SIGKILL);
    live::Ending ending = run.finish(kPatience);
    // Killed, or done before the kill: anything else is a failure.
    ASSERT_TRUE(ending.signal == SIGKILL || ending.status == 1)
        << "status " << ending.status << ", standard error: " << run.err();
    // Once written, the header never goes missing, never becomes unreadable
    // and never counts fewer primes than it did.
    std::optional<std::string> header = dir.read("NN1.txt");
    if (!header && most_counted == 0) continue;
    int64_t count = counted(header);
    ASSERT_GE(count, std::max<int64_t>(most_counted, 2))
        << "NN1.txt: " << header.value_or("(missing)");
    most_counted = count;
  }

  // One run to its end: it may repair what the last kill left, then [0].
  live::Run last({.directory = dir.path(), .input = "2\n0\n0\n"});
  live::Ending ending = last.finish(kPatience);
  EXPECT_EQ(ending.status, 1) << last.err();
  int64_t count = 0;
  ASSERT_TRUE(list_check::consistent(dir, &count));
  EXPECT_GE(count, most_counted);
  EXPECT_TRUE(list_check::quiet_restart(dir));
}

}  // namespace
