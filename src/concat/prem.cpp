// prem: trials with the primes known to be listed run without the lock; the
// rest of a test, which may extend the list, runs under it and keeps the
// header bookkeeping of one walk. PrimeTests keeps np and Npremnp in step.
#include "concat/prem.h"

#include <optional>

#include "base/globals.h"
#include "concat/trial.h"
#include "primelist/walk.h"

namespace {

// Runs trials with the next primes of `walk` until one gives a verdict.
bool prime_by_trials(Walk& walk, const TrialDivision& trial) {
  Verdict verdict;
  do {
    verdict = trial.by(walk.next());
  } while (verdict == Verdict::undecided);
  return verdict == Verdict::prime;
}

}  // namespace

int prem(ListFile& list, Header& known) {
  if (S == 2) return 1;
  if (S == 0 || S == 1) return 0;
  TrialDivision trial(S);
  Walk walk(list, known);
  while (walk.rank() < known.count) {
    Verdict verdict = trial.by(walk.next());
    if (verdict != Verdict::undecided) return verdict == Verdict::prime ? 1 : 0;
  }

  // Every known prime was tried: the rest needs the list as it now stands.
  Header fresh = list.begin();
  std::optional<Walk> refreshed;
  if (fresh != known) {
    // Another program listed more primes: walk the fresh list, skipping the
    // ranks already tried.
    refreshed.emplace(list, fresh);
    while (refreshed->rank() < walk.rank()) refreshed->next();
  }
  Walk& rest = refreshed ? *refreshed : walk;
  bool prime = prime_by_trials(rest, trial);
  known = rest.end();
  list.end();
  return prime ? 1 : 0;
}

PrimeTests::PrimeTests() : list_(ListFile::Mode::read_append), known_{np, Npremnp} {}

bool PrimeTests::is_prime(const NTL::ZZ& value) {
  S = value;
  return prem(list_, known_) == 1;
}
