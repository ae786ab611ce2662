// The window of the list's growth: the primes of [lo, hi] sieved on one
// window of the mod-30 wheel (wheel_window.h), the engine of the far sieve
// too. Its sieving primes are streamed from a source (the list file) for
// every window and cross off their multiples in the window itself, so no
// table of primes and no bucket is ever held: only the window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "sieve/prime_stream.h"
#include "sieve/wheel_window.h"

class SieveWindow {
 public:
  // The widest window: [lo, hi] must fit in one window of the wheel, which
  // starts at the multiple of 30 at or below lo. 7.9 million numbers: the
  // sieving primes, reread from the list for every window, and the one
  // division each costs per window stay cheap next to the crossing.
  static constexpr uint64_t kSpan = WheelWindow::kNumbers - 29;

  SieveWindow() = default;
  SieveWindow(const SieveWindow&) = delete;
  SieveWindow& operator=(const SieveWindow&) = delete;

  // Finds the primes among the odd numbers of [lo, hi]; 3 <= lo, hi - lo <
  // kSpan, hi <= 2^63 - 1 (lo > hi makes an empty window). Reads primes
  // from `primes` (the consecutive primes from 2; 2 is skipped) until the
  // first one whose square exceeds hi or its end. Resets the cursor to lo.
  // False when `primes` ended before the square root of hi: the window is
  // then empty, never taken as sieved.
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
  bool cross_off_primes(uint64_t hi, PrimeStream& primes);

  // 3 and 5, which the wheel leaves out: those of [lo, hi] are handed out
  // first, from wheel_primes_[taken_] to wheel_primes_[size() - 1].
  class WheelPrimes {
   public:
    void keep(uint64_t lo, uint64_t hi);
    uint64_t size() const { return size_; }
    uint64_t operator[](uint64_t i) const { return primes_[i]; }

   private:
    std::array<uint64_t, 2> primes_{};
    uint64_t size_ = 0;
  };

  WheelWindow wheel_;
  WheelPrimes wheel_primes_;
  uint64_t taken_ = 0;     // of wheel_primes_
  bool on_wheel_ = false;  // wheel_ holds the primes of [lo, hi] above 5
};
