// prem: the primality test of S by trial division with the listed primes in
// increasing order, computing and appending the next primes when the listed
// ones run out before a verdict; and PrimeTests, which gives one operation
// its list, opened once for all of its tests, and the ceiling its tests may
// grow the list to.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

#include "concat/trial.h"
#include "primelist/header.h"
#include "primelist/list_file.h"

// Tests S (never negative): 1 when it is prime, 0 when it is not (0, 1 and
// composites). S = 0, 1 and 2 are answered without touching the list.
//
// `known` describes primes known to be listed. The list only grows, so its
// first known.count primes never change: trials with them need neither the
// lock nor the header. A test that needs a prime beyond them takes the lock
// and reads the header afresh (another program may have listed more), goes
// on with the listed primes and then with suivant, rewrites the header when
// it appended primes and releases the lock; `known` is then the header as it
// stands.
int prem(ListFile& list, Header& known, const NTL::ZZ& S);

// The walk of prem over s (>= 3), stopped before it would append a prime
// above `last_divisor`: the verdict, or undecided when it stopped there.
Verdict walk_verdict(ListFile& list, Header& known, const NTL::ZZ& s, int64_t last_divisor);

// The primality tests of one operation: liste1.txt opened for reading and
// appending for the operation's whole length, and the primes known to be
// listed, taken from the header as it stands at the start (peek_header).
class PrimeTests {
 public:
  // The list reports to the store's events.
  explicit PrimeTests(int64_t ceiling, const ListStore& store);
  // Tests `value` with prem: the reference, whose walk knows no ceiling.
  bool is_prime(const NTL::ZZ& value);
  // The same verdict, proven by the library (core/factor_library.h), and the
  // same list as prem's walk leaves, up to the ceiling (primelist/
  // walk_end.h): a prime grows the list straight to the first prime above
  // its square root; a composite walks, capped, while the list is below the
  // ceiling, and needs nothing once it is not.
  bool decide(const NTL::ZZ& value);
  // The primes known to be listed: a number below the square of the last
  // one is decided within them, without extending the list.
  const Header& known() const { return known_; }

 private:
  // Grows the list as a walk whose last divisor is the first prime at or
  // above `from` would, up to the ceiling.
  void grow_for(int64_t from);

  ListFile list_;
  Header known_;
  int64_t ceiling_;
  // The last prime a walk capped at the ceiling may take, found once.
  int64_t last_divisor_;
};
