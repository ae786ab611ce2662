// Whole dialogues with the real binary, as a thin layer over the runner: the
// temporary directory, the seeded files, one run to its end, the files it
// leaves.
#include "dialogue.h"

#include <algorithm>
#include <chrono>

#include "primes_reference.h"

namespace dialogue {

Outcome run(const Dialogue& dialogue) {
  ScopedTempDir dir;
  if (dialogue.liste) dir.write("liste1.txt", *dialogue.liste);
  if (dialogue.header) dir.write("NN1.txt", *dialogue.header);
  if (dialogue.prepare) dialogue.prepare(dir);
  live::Run run({.directory = dir.path(), .program = dialogue.program, .input = dialogue.input});
  live::Ending ending = run.finish(std::chrono::seconds(dialogue.timeout_seconds));
  return outcome_of(run, ending, dir);
}

Outcome outcome_of(const live::Run& run, const live::Ending& ending, const ScopedTempDir& dir) {
  return {run.out(),          run.err(),        ending.status,
          ending.signal,      ending.timed_out, dir.read("liste1.txt"),
          dir.read("NN1.txt")};
}

void seed_list_up_to(Dialogue& dialogue, uint64_t limit) {
  ListText files = list_up_to(limit);
  dialogue.liste = std::move(files.liste);
  dialogue.header = std::move(files.header);
}

}  // namespace dialogue
