// One byte damaged in a canonical list, on the real binary: a NUL byte, a
// letter, a digit changed or a blank removed, at the list's first bytes,
// inside the part its header counts, inside the tail the header leaves
// uncounted and in its last number, under a right header, a short one and
// an empty one. Start-up, a growth, the full check and a browse follow; each
// ends normally or stops with status 2, both files as they were. Afterwards
// the list holds every prime it held before, healed, or untouched with
// status 2, and what was appended is the next primes. The same again at
// random places, seeded (PREMIERS_DAMAGE_SEED replays a seed).
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "list_check.h"
#include "live_run.h"
#include "primes_reference.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;

constexpr int64_t kGrownTo = 2400;  // the count the growth asks for

// The primes up to 20,000: 2262 of them, the last 19997, 12146 bytes.
const std::string& sound_list() {
  static const std::string list = list_text_up_to(20000);
  return list;
}

enum class Kind { nul, letter, digit, blank_removed };

const char* name_of(Kind kind) {
  switch (kind) {
    case Kind::nul: return "a NUL byte";
    case Kind::letter: return "a letter";
    case Kind::digit: return "a digit changed";
    case Kind::blank_removed: return "a blank removed";
  }
  return "";
}

// The sound list with byte `at` damaged: a blank removed is the first one
// at or after it; a digit changed is the byte itself made another digit.
std::string damaged(Kind kind, size_t at) {
  std::string list = sound_list();
  switch (kind) {
    case Kind::nul: list[at] = '\0'; break;
    case Kind::letter: list[at] = 'x'; break;
    case Kind::digit:
      list[at] = list[at] >= '0' && list[at] <= '9'
                     ? static_cast<char>('0' + (list[at] - '0' + 1) % 10)
                     : '7';
      break;
    case Kind::blank_removed: list.erase(list.find(' ', at), 1); break;
  }
  return list;
}

// A right header, one that counts half the primes, and an empty one.
const char* const kHeaders[] = {"2262 19997", "1131 9127", ""};

struct Files {
  std::optional<std::string> liste, header;
  bool operator==(const Files&) const = default;
};

Files files_of(const ScopedTempDir& dir) { return {dir.read("liste1.txt"), dir.read("NN1.txt")}; }

struct Step {
  const char* what;
  std::vector<std::string> arguments;
  std::string input;
  int status;  // of a normal end
};

const Step kSteps[] = {
    {"start-up", {}, "0\n", 1},
    {"growth", {}, "2\n=" + std::to_string(kGrownTo) + "\n=0\n0\n", 1},
    {"verifier", {"verifier"}, "", 0},
    {"browse", {}, "2\n*\n1\n550\n0\n0\n0\n", 1},
};

// Runs the steps on `liste` under `header`. Each step ends normally, or
// stops with status 2 leaving both files as they were, naming where the
// damage lies. Then the list holds every prime it held before: healed (the
// first kGrownTo primes, counted) or untouched, every step refused.
// `must_heal`: a step may not refuse.
void expect_every_prime_kept(const std::string& liste, const char* header, bool must_heal) {
  ScopedTempDir dir;
  dir.write("liste1.txt", liste);
  dir.write("NN1.txt", header);
  bool refused = false;
  bool ended_normally = false;
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.what);
    const Files before = files_of(dir);
    live::Run run({.directory = dir.path(),
                   .arguments = step.arguments,
                   .input = step.input,
                   .output_discarded = step.input != ""});
    const live::Ending ending = run.finish(kPatience);
    if (ending.status == 2) {
      refused = true;
      EXPECT_FALSE(must_heal) << "a damage that can be healed was refused: " << run.err();
      EXPECT_TRUE(files_of(dir) == before) << "a refused run changed the files: " << run.err();
      EXPECT_NE(run.err().find("octet"), std::string::npos) << run.err();
      continue;
    }
    ended_normally = true;
    EXPECT_EQ(ending.status, step.status) << run.err();
    if (!step.arguments.empty()) {
      // The check's line counts what it rewrote, as standard error tells.
      EXPECT_EQ(run.out().find("tous exacts") != std::string::npos,
                run.err().find("recalcule") == std::string::npos)
          << run.out() << run.err();
    }
  }
  if (ended_normally) {
    EXPECT_FALSE(refused) << "some steps refused the list and others used it";
    int64_t count = 0;
    EXPECT_TRUE(list_check::consistent(dir, &count));
    EXPECT_EQ(count, kGrownTo);
  } else {
    EXPECT_EQ(dir.read("liste1.txt"), liste);
  }
}

TEST(SingleByteDamage, EveryPrimeIsKeptWhateverTheByteAndTheHeader) {
  const std::string& list = sound_list();
  const size_t last = list.rfind(' ', list.size() - 2) + 1;
  const struct {
    const char* what;
    size_t at;
  } places[] = {
      {"offset 0", 0},
      {"offset 1", 1},
      {"offset 2", 2},
      {"offset 3", 3},
      {"inside the counted part", list.size() / 4},
      {"inside the uncounted tail", list.size() * 3 / 4},
      {"in the last number", last},
  };
  for (const auto& place : places) {
    for (Kind kind : {Kind::nul, Kind::letter, Kind::digit, Kind::blank_removed}) {
      for (const char* header : kHeaders) {
        SCOPED_TRACE(std::string(name_of(kind)) + " " + place.what + ", header \"" + header + "\"");
        // A byte replaced in a list of canonical length is healed in
        // place; a blank lost is, at the end of the list.
        const bool must_heal = kind != Kind::blank_removed || place.at == last;
        expect_every_prime_kept(damaged(kind, place.at), header, must_heal);
      }
    }
  }
}

TEST(SingleByteDamage, EveryPrimeIsKeptWhereverTheByteLies) {
  constexpr int kRounds = 12;
  const auto seed = static_cast<unsigned>(seed_from_environment("PREMIERS_DAMAGE_SEED"));
  std::mt19937 random(seed);
  for (int round = 0; round < kRounds; ++round) {
    const Kind kind = static_cast<Kind>(random() % 4);
    const size_t at = random() % (sound_list().size() - 1);
    const char* header = kHeaders[random() % std::size(kHeaders)];
    SCOPED_TRACE("PREMIERS_DAMAGE_SEED=" + std::to_string(seed) + ", round " +
                 std::to_string(round) + ": " + name_of(kind) + " at byte " + std::to_string(at) +
                 ", header \"" + header + "\"");
    expect_every_prime_kept(damaged(kind, at), header, kind != Kind::blank_removed);
  }
}

}  // namespace
