// The segmented sieve: a window of odd numbers, one bit each, starts as a
// copy of the pre-sieve pattern (3 to 13) and then has the odd multiples of
// every larger prime up to the square root of its end crossed off. Reading
// the window is word-wise: popcount to count, countr_zero to step.
#include "primelist/sieve.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "primelist/sieve_pattern.h"

// The crossing loops clear bits through a byte view of the words, which
// gives bit i at byte i / 8, bit i % 8 only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

namespace {

// Floor of the square root of n < 2^64, exact despite the rounding of double.
uint64_t isqrt(uint64_t n) {
  uint64_t r = uint64_t(std::sqrt(double(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// Index, in a window whose first odd number is `base`, of the first odd
// multiple of p to cross off: p * p or above (smaller multiples have a
// smaller factor and p itself must stay), and base or above. p <= 2^32, so
// p * p and base + 2p stay below 2^64.
uint64_t first_index(uint64_t base, uint64_t p) {
  uint64_t square = p * p;
  if (square >= base) return (square - base) / 2;
  uint64_t gap = (p - base % p) % p;  // base + gap: the next multiple of p
  if (gap % 2 == 1) gap += p;         // base is odd: keep the odd multiples
  return gap / 2;
}

}  // namespace

SieveWindow::SieveWindow() : bits_(new uint64_t[kWords]) {}

SieveWindow::~SieveWindow() = default;

void SieveWindow::sieve(uint64_t lo, uint64_t hi, PrimeStream& primes) {
  base_ = lo | 1;
  size_ = base_ > hi ? 0 : (hi - base_) / 2 + 1;
  cursor_ = 0;
  presieve();
  cross_off_primes(hi, primes);
}

// Fills the window from the pattern, clears the bits past its end, and
// sets again the pattern's own primes, which the pattern counts as their
// own multiples.
void SieveWindow::presieve() {
  using namespace sieve_pattern;
  uint64_t start = (base_ / 2) % kPeriod;  // base_ = 2 * (base_ / 2) + 1
  uint64_t words = words_in_use();
  for (uint64_t w = 0; w < words; ++w) {
    bits_[w] = read64(start);
    start += 64;
    if (start >= kPeriod) start -= kPeriod;
  }
  if (size_ % 64 != 0) bits_[words - 1] &= (uint64_t(1) << (size_ % 64)) - 1;
  for (uint64_t p : kPrimes) {
    uint64_t i = (p - base_) / 2;
    if (p >= base_ && i < size_) bits_[i / 64] |= uint64_t(1) << (i % 64);
  }
}

// Streams the sieving primes. The primes of the pattern are skipped; the
// stream is left at the first prime whose square exceeds hi.
void SieveWindow::cross_off_primes(uint64_t hi, PrimeStream& primes) {
  const uint64_t root = isqrt(hi);
  const uint64_t skip = sieve_pattern::kPrimes.back();
  int64_t prime = 0;
  while (primes.next(prime)) {
    uint64_t p = uint64_t(prime);
    if (p > root) break;
    if (p <= skip) continue;
    uint64_t first = first_index(base_, p);
    if (first < size_) cross_off(first, p);
  }
}

// Clears bits first, first + p, first + 2p, ... (the odd multiples are 2p
// apart). Bit i + 8p lies p bytes after bit i at the same place in its byte,
// so a prime with many multiples is crossed off in eight runs, one per place
// in the byte, each clearing one fixed mask every p bytes: no shifts in the
// inner loop.
void SieveWindow::cross_off(uint64_t first, uint64_t p) {
  unsigned char* bytes = reinterpret_cast<unsigned char*>(bits_.get());
  if (p * 16 < size_) {
    const uint64_t nbytes = (size_ + 7) / 8;
    for (uint64_t run = 0; run < 8; ++run) {
      uint64_t i = first + run * p;
      const unsigned char mask = ~(1u << (i % 8));
      for (uint64_t b = i / 8; b < nbytes; b += p) bytes[b] &= mask;
    }
  } else {
    for (uint64_t i = first; i < size_; i += p)
      bytes[i / 8] &= ~(1u << (i % 8));
  }
}

bool SieveWindow::next(uint64_t& prime) {
  uint64_t words = words_in_use();
  uint64_t w = cursor_ / 64;
  if (w >= words) return false;
  uint64_t word = bits_[w] & (~uint64_t(0) << (cursor_ % 64));
  while (word == 0) {
    if (++w == words) {
      cursor_ = size_;
      return false;
    }
    word = bits_[w];
  }
  uint64_t i = w * 64 + std::countr_zero(word);
  prime = base_ + 2 * i;
  cursor_ = i + 1;
  return true;
}

uint64_t SieveWindow::count() const {
  uint64_t words = words_in_use();
  uint64_t w = cursor_ / 64;
  if (w >= words) return 0;
  uint64_t total = std::popcount(bits_[w] & (~uint64_t(0) << (cursor_ % 64)));
  for (++w; w < words; ++w) total += std::popcount(bits_[w]);
  return total;
}
