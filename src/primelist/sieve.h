// Segmented sieve of Eratosthenes over one fixed-size window of odd numbers.
// Its sieving primes are streamed from a source (the list file) for every
// window, so no table of primes is ever held: only the window itself.
#pragma once

#include <cstdint>

// A source of the consecutive primes 2, 3, 5, ... in increasing order.
class PrimeStream {
 public:
  virtual ~PrimeStream() = default;
  // Gives the next prime; false when the source has no more.
  virtual bool next(int64_t& prime) = 0;
};

class SieveWindow {
 public:
  // Widest window: hi - lo + 1 <= kSpan.
  static constexpr uint64_t kSpan = uint64_t(1) << 20;

  SieveWindow();
  ~SieveWindow();
  SieveWindow(const SieveWindow&) = delete;
  SieveWindow& operator=(const SieveWindow&) = delete;

  // Finds the primes among the odd numbers of [lo, hi]; 3 <= lo <= hi,
  // hi - lo < kSpan, hi <= 2^63 - 1. Reads primes from `primes` (which starts
  // at 2; 2 is skipped) until the first one whose square exceeds hi; the
  // caller guarantees that it holds every prime up to the square root of hi.
  // Resets the cursor to lo.
  void sieve(uint64_t lo, uint64_t hi, PrimeStream& primes);

  // The next prime of the window after the cursor, in increasing order;
  // false when the window holds no more.
  bool next(uint64_t& prime);

  // Number of primes of the window at or above the cursor.
  uint64_t count() const;
};
