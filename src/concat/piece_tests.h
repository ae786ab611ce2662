// The primality tests of the pieces of one operation, in two kinds that give
// the same verdicts and leave the same list: a walk over the list (prem) for
// every piece, as the definition reads, and a walk only for the pieces that
// may extend the list, the others being decided in machine words. The
// second is the one the menu uses; the first is its reference. A third kind
// gives the same verdicts without the list, for the commands that must not
// grow it.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <memory>

#include "concat/prem.h"

class PieceTests {
 public:
  virtual ~PieceTests() = default;
  virtual bool is_prime(uint64_t value) = 0;
  virtual bool is_prime(const NTL::ZZ& value) = 0;
  // Whether the tests that cannot extend the list may be spared: a second
  // test of a piece, which the first one left the list long enough for, and
  // the test of a piece above 3 that 2 or 3 divides, whose walk ends at its
  // first or second trial, with primes that every list begins with. Only a
  // reference that must test every piece every time says no.
  virtual bool spares_tests() const { return true; }
};

enum class PieceTesting {
  walk_to_extend,    // a walk only for a piece at or above the last listed prime squared
  walk_every_piece,  // prem for every piece, every time
  without_walks      // no walk: machine words, and beyond them the library's proven test
                     // in the program's own process (LocalFactoring);
                     // the list is neither read nor grown (the commands without --etendre)
};

// The piece tests of one operation, whose walks go through `walks` (unused,
// and may be null, without walks). A search
// whose pieces stay at or below `largest_piece` sieves their primality once
// (up to PrimeBitmap::kMaxLimit); 0 sieves nothing.
std::unique_ptr<PieceTests> make_piece_tests(PieceTesting testing, PrimeTests* walks,
                                             uint64_t largest_piece);
