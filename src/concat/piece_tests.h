// The primality tests of the pieces of one operation, in two kinds that give
// the same verdicts and leave the same list: a walk over the list (prem) for
// every piece, as the definition reads, and a walk only for the pieces that
// may extend the list, the others being decided in machine words. The
// second is the one the menu uses; the first is its reference.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

#include "concat/machine_prime.h"
#include "concat/prem.h"
#include "concat/prime_bitmap.h"

enum class PieceTesting {
  walk_to_extend,   // a walk only for a piece at or above the last listed prime squared
  walk_every_piece  // prem for every piece
};

class PieceTests {
 public:
  // The walks go through `walks`, the operation's list. A search whose
  // pieces stay at or below `largest_piece` sieves their primality once (up
  // to PrimeBitmap::kMaxLimit); 0 sieves nothing.
  PieceTests(PieceTesting testing, PrimeTests& walks, uint64_t largest_piece);

  bool is_prime(uint64_t value) {
    // The hot path of a range search: a lookup or a machine test.
    if (value >= decided_below_) return walk(value);
    return value <= sieved_.limit() ? sieved_.is_prime(value) : is_prime_64(value);
  }
  bool is_prime(const NTL::ZZ& value);

 private:
  bool walk(uint64_t value);
  void follow_the_list();

  const PieceTesting testing_;
  PrimeTests& walks_;
  PrimeBitmap sieved_;
  // Below this, a piece cannot extend the list: the square of the last
  // listed prime (2^64 - 1 once it exceeds that), or 0 when every piece walks.
  uint64_t decided_below_ = 0;
};
