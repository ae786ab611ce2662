// One window of the mod-30 wheel (wheel.h): kBytes bytes, 30 kBytes numbers
// from a multiple of 30. It starts from the pre-sieve of the primes 7 to 23,
// has the multiples of the sieving primes it holds in memory crossed off by
// the window itself (and, in the far sieve, those of the large ones by their
// bucket entries), and is then read for its count or its primes. Both the
// list's growth (sieve_window.h) and the far sieve are built on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "sieve/wheel.h"

class WheelWindow {
 public:
  // 256 KiB, 7.9 million numbers each; the window and its twin on the
  // other core together take 512 KiB of cache.
  static constexpr uint64_t kShift = 18;
  static constexpr uint64_t kBytes = uint64_t(1) << kShift;
  static constexpr uint64_t kNumbers = 30 * kBytes;
  // The pre-sieved primes: their multiples are gone before any crossing.
  static constexpr uint64_t kLargestPresieved = 23;

  WheelWindow();

  // Starts the window at `base` (a multiple of 30) for the numbers of
  // [lo, hi] in it (base <= hi, lo < base + kNumbers): pre-sieved, the
  // numbers outside [lo, hi] and 1 cleared, the pre-sieved primes kept.
  void start(uint64_t base, uint64_t lo, uint64_t hi);

  // Crosses off the multiples p k (k prime to 30, p k >= p^2) of a prime
  // 23 < p < 2^32 in the window's bytes in use.
  void cross_small(uint64_t p);

  // Crosses off, for the prime 30 q + kResidues[pi], its multiples from the
  // one at byte `at` of the window (k of residue index ki) on. Returns the
  // byte of the first multiple past the window, counted from the window's
  // start, and sets ki to its residue index.
  // Stops at byte `end` instead of the window's end when given.
  uint64_t cross_from(uint64_t q, uint32_t pi, uint32_t& ki, uint64_t at, uint64_t end = kBytes) {
    const auto& steps = wheel::kSteps[pi];
    unsigned char* bytes = bytes_();
    while (at < end) {
      bytes[at] &= steps[ki].clear;
      at += q * wheel::kGaps[ki] + steps[ki].extra;
      ki = (ki + 1) & 7;
    }
    return at;
  }

  uint64_t base() const { return base_; }
  // The primes of the window (once sieved).
  uint64_t count() const;
  // Moves the next primes of the window to `out`, in increasing order: at
  // most `max` of them, and none after the first one above `bound`. Returns
  // how many; 0 when the window holds no more.
  size_t take(uint64_t* out, size_t max, uint64_t bound = UINT64_MAX);

 private:
  unsigned char* bytes_() { return reinterpret_cast<unsigned char*>(words_.get()); }
  void clear_outside(uint64_t lo, uint64_t hi);

  std::unique_ptr<uint64_t[]> words_;
  uint64_t base_ = 0;
  uint64_t used_ = 0;    // bytes in [lo, hi], from the start
  uint64_t cursor_ = 0;  // bit where take() goes on
};
