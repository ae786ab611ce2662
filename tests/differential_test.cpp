// Random menu sessions run through the program and through the build of an
// earlier commit, on the same sound list: standard output, exit status and
// both list files must match byte for byte, so that a rewrite cannot change
// what users see or keep without a test saying so.
//
// The earlier build is commit kPinnedCommit, the last before the input
// reader stopped carrying a "=" across a browse; its dialogues were checked
// by hand against the documented ones on such sessions. It is built once,
// by pinned_build.sh, in a cache outside the checkout.
//
// Left out on purpose, as the program has changed there since: damaged or
// disagreeing list files (start-up now heals them in place), standard error
// (the program now says why a line was refused at a terminal), and the
// command line (the commands came later).
//
// PREMIERS_DIFF_SEED replays a run; PREMIERS_DIFF_RUNS sets how many
// sessions run (300).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "dialogue.h"
#include "expected_texts.h"
#include "random_session.h"
#include "test_kit.h"

namespace {

constexpr const char* kPinnedCommit = "bb562c2c2c906f2c87bcb287f01253489c42199b";

// Where the build of the pinned commit is kept between runs of the tests.
std::filesystem::path pinned_cache() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path root = cache != nullptr && *cache != '\0' ? cache
                               : home != nullptr && *home != '\0'
                                   ? std::filesystem::path(home) / ".cache"
                                   : std::filesystem::temp_directory_path();
  return root / "premiers-pinned" / kPinnedCommit;
}

// The pinned build's binary, built first when the cache lacks it; empty
// when it cannot be built (the script has said why).
std::string pinned_binary() {
  std::filesystem::path cache = pinned_cache();
  std::string command = std::string("bash '") + PREMIERS_SOURCE_DIR + "/tests/pinned_build.sh' '" +
                        PREMIERS_SOURCE_DIR + "' " + kPinnedCommit + " '" + cache.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  return (cache / "premiers").string();
}

TEST(Differential, RandomSessionsMatchThePinnedBuild) {
  const std::string pinned = pinned_binary();
  ASSERT_FALSE(pinned.empty()) << "the build of commit " << kPinnedCommit << " failed";
  const uint64_t seed = seed_from_environment("PREMIERS_DIFF_SEED");
  const auto runs = static_cast<int64_t>(from_environment("PREMIERS_DIFF_RUNS", 300));
  std::mt19937_64 random(seed);
  for (int64_t run = 0; run < runs; ++run) {
    const uint64_t session_seed = random();
    // A list of 2 to 200 primes, as the program writes it.
    const int64_t count = std::uniform_int_distribution<int64_t>(2, 200)(random);
    // The dialogue's own guard against a hang: a session takes seconds, many
    // times more on a machine kept busy.
    dialogue::Dialogue session{.input = RandomSession(session_seed, count).input()};
    dialogue::seed_list_up_to(session, static_cast<uint64_t>(texts::nth_prime(count)));
    dialogue::Outcome now = dialogue::run(session);
    session.program = pinned;
    dialogue::Outcome before = dialogue::run(session);
    SCOPED_TRACE("session " + std::to_string(run) + " of seed " + std::to_string(seed) +
                 ", list of " + std::to_string(count) + " primes, input:\n" + session.input);
    ASSERT_FALSE(before.timed_out || now.timed_out);
    ASSERT_EQ(now.status, before.status);
    ASSERT_EQ(now.liste, before.liste);
    ASSERT_EQ(now.header, before.header);
    // The first difference, with a little context, rather than megabytes.
    const auto [at_now, at_before] = std::mismatch(now.out.begin(), now.out.end(),
                                                   before.out.begin(), before.out.end());
    const size_t offset = static_cast<size_t>(at_now - now.out.begin());
    const size_t from = offset > 200 ? offset - 200 : 0;
    ASSERT_EQ(now.out.substr(from, 400), before.out.substr(from, 400))
        << "standard output differs from byte " << offset;
    ASSERT_EQ(now.out.size(), before.out.size());
  }
}

}  // namespace
