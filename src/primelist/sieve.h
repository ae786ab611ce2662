// Segmented sieve of Eratosthenes over one window of odd numbers, for the
// list's growth. Its sieving primes are streamed from a source (the list
// file) for every window, so no table of primes is ever held: only the window
// itself. (Ranges have a sieve of their own, range/far_sieve.h.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// A source of the consecutive primes 2, 3, 5, ... in increasing order.
class PrimeStream {
 public:
  virtual ~PrimeStream() = default;
  // Gives the next prime; false when the source has no more.
  virtual bool next(int64_t& prime) = 0;
};

class SieveWindow {
 public:
  // The window of the list's growth: 2^20 numbers are 2^19 odd ones, 64 KiB
  // of bits, small enough for the L2 cache, and wide enough that the sieving
  // primes, reread from the list for every window, and the one division each
  // costs per window stay cheap next to the crossing.
  static constexpr uint64_t kSpan = uint64_t(1) << 20;

  SieveWindow();
  ~SieveWindow();
  SieveWindow(const SieveWindow&) = delete;
  SieveWindow& operator=(const SieveWindow&) = delete;

  // Finds the primes among the odd numbers of [lo, hi]; 3 <= lo <= hi,
  // hi - lo < kSpan, hi <= 2^63 - 1. Reads primes from `primes` (the
  // consecutive primes from 2; 2 is skipped) until the first one whose
  // square exceeds hi or its end. Resets the cursor to lo. False when
  // `primes` ended before the square root of hi: the window is then empty,
  // never taken as sieved.
  [[nodiscard]] bool sieve(uint64_t lo, uint64_t hi, PrimeStream& primes);

  // The next prime of the window after the cursor, in increasing order;
  // false when the window holds no more.
  bool next(uint64_t& prime) { return take(&prime, 1, UINT64_MAX) == 1; }

  // Moves the next primes of the window to `out`, in increasing order: at
  // most `max` of them, and none after the first one above `bound`. Returns
  // how many; 0 when the window holds no more.
  size_t take(uint64_t* out, size_t max, uint64_t bound);

  // Number of primes of the window at or above the cursor.
  uint64_t count() const;

 private:
  // Bit i stands for the odd number base_ + 2i; set means prime.
  void reserve(uint64_t words);
  void presieve();
  bool cross_off_primes(uint64_t hi, PrimeStream& primes);
  void cross_off(uint64_t first, uint64_t k, uint64_t p);
  void cross_off_sparse(uint64_t first, uint64_t k, uint64_t p);
  void cross_progression(uint64_t i, uint64_t step);
  uint64_t words_in_use() const { return (size_ + 63) / 64; }
  unsigned char* bytes() { return reinterpret_cast<unsigned char*>(bits_.get()); }

  std::unique_ptr<uint64_t[]> bits_;
  uint64_t capacity_ = 0;  // words of bits_
  uint64_t base_ = 0;      // the first odd number of the window
  uint64_t size_ = 0;      // number of odd numbers in the window
  uint64_t cursor_ = 0;    // bit index where next() and count() start
};
