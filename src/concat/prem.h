// prem: the primality test of S by trial division with the listed primes in
// increasing order, computing and appending the next primes when the listed
// ones run out before a verdict; and PrimeTests, which gives one operation
// its list, opened once for all of its tests.
#pragma once

#include <NTL/ZZ.h>

#include "primelist/header.h"
#include "primelist/list_file.h"

// Tests the program-wide S (never negative): 1 when it is prime, 0 when it
// is not (0, 1 and composites). S = 0, 1 and 2 are answered without touching
// the list.
//
// `known` describes primes known to be listed. The list only grows, so its
// first known.count primes never change: trials with them need neither the
// lock nor the header. A test that needs a prime beyond them takes the lock
// and reads the header afresh (another program may have listed more), goes
// on with the listed primes and then with suivant, rewrites the header when
// it appended primes and releases the lock; `known` is then the header as it
// stands.
int prem(ListFile& list, Header& known);

// The primality tests of one operation: liste1.txt opened for reading and
// appending for the operation's whole length, and the primes known to be
// listed, taken from np and Npremnp at the start and handed back to them
// after every test.
class PrimeTests {
 public:
  PrimeTests();
  // Stores `value` in S and tests it with prem.
  bool is_prime(const NTL::ZZ& value);
  // The primes known to be listed: a number below the square of the last
  // one is decided within them, without extending the list.
  const Header& known() const { return known_; }

 private:
  ListFile list_;
  Header known_;
};
