// The walk over the list by rank: 2, 3, then the primes read from liste1.txt
// in order, then the primes appended by suivant once the list runs out.
// Factorisation, the range scan and the primality test each run one walk per
// number; the walk commits a new header to the unit of work only when it
// appended primes, and the unit writes it to NN1.txt (Unit::commit).
#pragma once

#include <cstdint>

#include "primelist/header.h"

class ListFile;
class Unit;

class Walk {
 public:
  // Starts a walk over a list that `header` describes; the list's read point
  // goes to its start. Every listed prime it gives is checked as it is read
  // (CheckedReading::next_listed_prime).
  Walk(ListFile& list, Header header);
  // The prime of the next rank: 2 first, then 3, 5, 7, ...
  int64_t next();
  // Rank of the last prime given (0 before the first).
  int64_t rank() const { return k_; }
  // Ends the walk. When it appended primes, a header that counts them is
  // committed to `unit`, the unit of work that holds the list's lock, which
  // writes it to NN1.txt. Returns the header as it now stands.
  Header end(Unit& unit);

 private:
  ListFile& list_;
  Header header_;
  int64_t k_ = 0;
  int64_t np1_;     // rank of the last prime reached (> header count: appended)
  int64_t cursor_;  // the last prime given
};
