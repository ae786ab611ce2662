// A read point on the recorded primes that knows the rank of the prime under
// it. Each browse query makes a new one, which rewinds the list to its start;
// the queries never ask it to go beyond the last recorded prime.
#pragma once

#include <cstdint>

class ListFile;

class RankedReader {
 public:
  // Rewinds `list` and stands on the prime of rank 1, 2.
  explicit RankedReader(ListFile& list);
  int64_t rank() const { return rank_; }
  int64_t prime() const { return prime_; }
  // Moves to the next prime.
  void advance();
  // Moves forward to the prime of rank `rank` (not below the current rank).
  void advance_to_rank(int64_t rank);
  // Moves forward to the first prime not below `bound`; the caller makes
  // sure that one is recorded.
  void advance_to_value(int64_t bound);

 private:
  ListFile& list_;
  int64_t rank_ = 0;
  int64_t prime_ = 0;
};
