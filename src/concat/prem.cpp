// prem: trials with the primes known to be listed run without the lock; the
// rest of a test, which may extend the list, runs under it and keeps the
// header bookkeeping of one walk. PrimeTests::decide takes its verdicts from
// the library and grows the list as those walks would.
#include "concat/prem.h"

#include <optional>

#include "core/factor_library.h"
#include "core/saturated.h"
#include "primelist/peek_header.h"
#include "primelist/unit.h"
#include "primelist/walk.h"
#include "primelist/walk_end.h"

namespace {

// The product of the primes up to 97. A number that shares a factor with it
// has its smallest prime factor there, so its walk ends within any list that
// reaches 97.
const NTL::ZZ& small_primorial() {
  static const NTL::ZZ product = NTL::conv<NTL::ZZ>("2305567963945518424753102147331756070");
  return product;
}

// Runs trials with the next primes of `walk` until one gives a verdict, or
// until the walk has used every prime of a list of `count` primes and the
// last one it gave reached `last_divisor`.
Verdict trials(Walk& walk, const TrialDivision& trial, int64_t count, int64_t last_divisor) {
  int64_t p = 0;
  Verdict verdict = Verdict::undecided;
  while (verdict == Verdict::undecided) {
    if (walk.rank() >= count && p >= last_divisor) break;
    p = walk.next();
    verdict = trial.by(p);
  }
  return verdict;
}

}  // namespace

Verdict walk_verdict(ListFile& list, Header& known, const NTL::ZZ& s, int64_t last_divisor) {
  TrialDivision trial(s);
  Walk walk(list, known);
  while (walk.rank() < known.count) {
    Verdict verdict = trial.by(walk.next());
    if (verdict != Verdict::undecided) return verdict;
  }

  // Every known prime was tried: the rest needs the list as it now stands.
  Unit unit(list);
  const Header fresh = unit.header();
  std::optional<Walk> refreshed;
  if (fresh != known) {
    // Another program listed more primes: walk the fresh list, skipping the
    // ranks already tried.
    refreshed.emplace(list, fresh);
    while (refreshed->rank() < walk.rank()) refreshed->next();
  }
  Walk& rest = refreshed ? *refreshed : walk;
  const Verdict verdict = trials(rest, trial, fresh.count, last_divisor);
  known = rest.end(unit);
  return verdict;
}

int prem(ListFile& list, Header& known, const NTL::ZZ& S) {
  if (S == 2) return 1;
  if (S == 0 || S == 1) return 0;
  return walk_verdict(list, known, S, INT64_MAX) == Verdict::prime ? 1 : 0;
}

PrimeTests::PrimeTests(int64_t ceiling, const ListStore& store)
    : list_(ListFile::Mode::read_append, store), known_(peek_header(list_)), ceiling_(ceiling),
      last_divisor_(last_prime_under(ceiling)) {}

bool PrimeTests::is_prime(const NTL::ZZ& value) { return prem(list_, known_, value) == 1; }

bool PrimeTests::decide(const NTL::ZZ& value) {
  if (value < 3) return value == 2;
  if (known_.last >= 97 && value > 97 && !NTL::IsOne(NTL::GCD(value, small_primorial()))) {
    return false;
  }
  if (proven_prime(value)) {
    grow_for(saturated(NTL::SqrRoot(value) + 1));
    return true;
  }
  // A composite walks to its smallest prime factor, which only a walk finds
  // in general; below the ceiling, the walk goes there, capped.
  if (known_.last < ceiling_) walk_verdict(list_, known_, value, last_divisor_);
  return false;
}

void PrimeTests::grow_for(int64_t from) {
  // The first prime at or above `from` is then listed already.
  if (from <= known_.last) return;
  Unit unit(list_);
  grow_to_walk_end(list_, unit, from, ceiling_);
  known_ = unit.header();
}
