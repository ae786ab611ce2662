// Whole dialogues with the real binary: one run through the runner
// (live_run.h) in a fresh temporary directory seeded with the list files a
// test wants, its input piped in to its end, and everything it leaves
// behind collected (checked with outcome_check.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "live_run.h"
#include "temp_dir.h"

namespace dialogue {

// One run of the program.
struct Dialogue {
  std::string input{};                  // standard input, then end of input
  std::optional<std::string> liste{};   // liste1.txt before the run; nullopt: absent
  std::optional<std::string> header{};  // NN1.txt before the run; nullopt: absent
  // Anything else to set up in the run's directory.
  std::function<void(const ScopedTempDir& dir)> prepare{};
  int timeout_seconds = 300;  // the program is killed after that long
  std::string program{};      // the binary; empty: the program under test
};

// What a run left behind.
struct Outcome {
  std::string out;  // standard output, whole
  std::string err;  // standard error, whole
  int status = -1;  // exit status; -1 when a signal ended the program
  int signal = 0;   // the signal that ended it, if any
  bool timed_out = false;
  std::optional<std::string> liste;   // liste1.txt afterwards; nullopt: absent
  std::optional<std::string> header;  // NN1.txt afterwards; nullopt: absent
};

Outcome run(const Dialogue& dialogue);

// The outcome of a finished watched run in `dir`.
Outcome outcome_of(const live::Run& run, const live::Ending& ending, const ScopedTempDir& dir);

// Seeds both files with the primes up to `limit` (at least 3), as the
// program itself writes them: for 5, "2 3 5 " and "3 5".
void seed_list_up_to(Dialogue& dialogue, uint64_t limit);

}  // namespace dialogue
