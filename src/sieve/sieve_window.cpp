// The growth's window on the wheel: 3 and 5 kept aside, the window of the
// wheel pre-sieved up to 23, then the multiples of every larger prime up to
// the square root of its end crossed off, eight a turn of the wheel.
#include "sieve/sieve_window.h"

#include "core/isqrt.h"

void SieveWindow::WheelPrimes::keep(uint64_t lo, uint64_t hi) {
  size_ = 0;
  for (uint64_t p : {uint64_t(3), uint64_t(5)}) {
    if (lo <= p && p <= hi) primes_[size_++] = p;
  }
}

bool SieveWindow::sieve(uint64_t lo, uint64_t hi, PrimeStream& primes) {
  wheel_primes_.keep(lo, hi);
  taken_ = 0;
  on_wheel_ = lo <= hi;  // [lo, hi] holds no number otherwise
  if (on_wheel_) wheel_.start(lo - lo % 30, lo, hi);
  if (cross_off_primes(hi, primes)) return true;
  // Nothing of a window sieved in part may be taken for a prime.
  taken_ = wheel_primes_.size();
  on_wheel_ = false;
  return false;
}

// Streams the sieving primes, skips the pre-sieved ones, and stops at the
// first prime whose square exceeds hi. A source that runs out has given
// every prime up to the root only when its last one reached the root.
bool SieveWindow::cross_off_primes(uint64_t hi, PrimeStream& primes) {
  const uint64_t root = isqrt(hi);
  int64_t prime = 0;
  uint64_t reached = 0;  // the largest prime read
  while (primes.next(prime)) {
    const auto p = static_cast<uint64_t>(prime);
    reached = p;
    if (p > root) return true;
    if (on_wheel_ && p > WheelWindow::kLargestPresieved) wheel_.cross_small(p);
  }
  return reached >= root;
}

size_t SieveWindow::take(uint64_t* out, size_t max, uint64_t bound) {
  size_t n = 0;
  while (taken_ < wheel_primes_.size() && n < max) {
    out[n++] = wheel_primes_[taken_++];
    if (out[n - 1] > bound) return n;
  }
  return on_wheel_ ? n + wheel_.take(out + n, max - n, bound) : n;
}

uint64_t SieveWindow::count() const {
  return wheel_primes_.size() - taken_ + (on_wheel_ ? wheel_.count() : 0);
}
