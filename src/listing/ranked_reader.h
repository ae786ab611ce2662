// A read point on the recorded primes that knows the rank of the prime under
// it. In a list of canonical layout it goes to a rank by seeking to its
// offset and to a value by a binary search over the ranks, one number read
// per step; in any other list it reads from the start. The queries never ask
// it to go beyond the last recorded prime. Every prime it stands on is
// checked against the independent sieve (damage is healed or ends the
// program): a wrong number is never shown. After a seek, the sieve starts
// just after the number before, when the machine test finds that one prime:
// the check then costs a few primes, and a prime it confirms is the next
// prime after a prime, at the rank its offset gives. A number it does not
// confirm is judged by the sieve placed by rank (the count by formula's n-th
// prime), which alone may heal it.
#pragma once

#include <cstdint>
#include <optional>

#include "primelist/reference_primes.h"

class ListFile;

class RankedReader {
 public:
  // A read point on `list`, whose recorded primes are the first `count`.
  RankedReader(ListFile& list, int64_t count);
  int64_t rank() const { return rank_; }
  int64_t prime() const { return prime_; }
  // Moves to the next prime.
  void advance();
  // Moves to the prime of rank `rank` (1 to the count).
  void go_to_rank(int64_t rank);
  // Moves to the largest prime not above `bound` (at least 2).
  void go_to_last_at_most(int64_t bound);
  // Moves to the first prime not below `bound` (at most the last prime).
  void go_to_first_at_least(int64_t bound);

 private:
  // The prime of rank `rank` in a list of canonical layout.
  int64_t prime_at(int64_t rank);
  // The largest rank whose prime is not above `bound`, 0 when none is: by
  // binary search, or reading from the start and left standing on the prime
  // after it.
  int64_t rank_at_most(int64_t bound);
  // Back to the start of the list, before the prime of rank 1.
  void rewind();
  // Before the prime of rank `rank` in a list of canonical layout.
  void seek_rank(int64_t rank);

  ListFile& list_;
  int64_t count_;
  int64_t rank_ = 0;
  int64_t prime_ = 0;
  // The independent sieve, just before the rank after rank_.
  std::optional<ReferencePrimes> reference_;
  // Whether reference_ started after the number read before a seek's rank,
  // unchecked but for the machine test.
  bool from_neighbour_ = false;
};
