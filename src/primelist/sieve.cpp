// The segmented sieve: a window of odd numbers, one bit each, starts from
// the pre-sieve tables (primes 3 to 97) and then has the multiples of every
// larger prime up to the square root of its end crossed off. The window is
// read word by word: popcount to count, countr_zero to step.
#include "primelist/sieve.h"

#include <algorithm>
#include <bit>

#include "core/bit_count.h"
#include "core/isqrt.h"
#include "primelist/sieve_presieve.h"

// The crossing loops and the pre-sieve clear bits through a byte view of the
// words, which puts bit i at byte i / 8, bit i % 8 only on a little-endian
// machine.
static_assert(std::endian::native == std::endian::little);

namespace {

// The first multiple p * k of p to cross off in a window whose first odd
// number is `base`: k odd, p * k >= base, and k >= p (below p * p every
// multiple has a smaller factor, and p itself must stay).
struct FirstMultiple {
  uint64_t index;  // bit of p * k in the window
  uint64_t k;
};

// p <= 2^32 and base < 2^63, so p * k <= base + 2p and p * p stay below 2^64.
FirstMultiple first_multiple(uint64_t base, uint64_t p) {
  uint64_t k = base / p + (base % p != 0);
  k = std::max(k | 1, p);
  return {(p * k - base) / 2, k};
}

// The multiples p * k with k divisible by 3 or 5 are gone with the
// pre-sieve, so only the k prime to 30 are crossed off: eight residues mod
// 30, each an arithmetic progression of step 30p, which is 15p bits.
constexpr uint64_t kWheel = 30;
constexpr uint64_t kWheelResidues[] = {1, 7, 11, 13, 17, 19, 23, 29};

// A progression crosses off in runs (below) when each of its eight runs
// clears at least this many bits on average; fewer, and the end of every run
// costs more than the shifts it saves.
constexpr uint64_t kMinRunLength = 2;

}  // namespace

SieveWindow::SieveWindow() { reserve(kSpan / 128); }

SieveWindow::~SieveWindow() = default;

// A wider window replaces the narrower one; it never shrinks.
void SieveWindow::reserve(uint64_t words) {
  if (words <= capacity_) return;
  bits_.reset();
  bits_.reset(new uint64_t[words]);
  capacity_ = words;
}

bool SieveWindow::sieve(uint64_t lo, uint64_t hi, PrimeStream& primes) {
  base_ = lo | 1;
  size_ = base_ > hi ? 0 : (hi - base_) / 2 + 1;
  cursor_ = 0;
  reserve(words_in_use());
  presieve();
  if (cross_off_primes(hi, primes)) return true;
  size_ = 0;  // nothing of a window sieved in part may be taken for a prime
  return false;
}

// Fills the window from the pre-sieve tables and clears the bits past its
// end, so that the word-wise reading needs no bound inside a word.
void SieveWindow::presieve() {
  uint64_t words = words_in_use();
  presieve::fill(bytes(), words * 8, base_);
  if (size_ % 64 != 0) bits_[words - 1] &= (uint64_t(1) << (size_ % 64)) - 1;
}

// Streams the sieving primes, skips the pre-sieved ones, and stops at the
// first prime whose square exceeds hi. A source that runs out has given
// every prime up to the root only when its last one reached the root.
bool SieveWindow::cross_off_primes(uint64_t hi, PrimeStream& primes) {
  const uint64_t root = isqrt(hi);
  int64_t prime = 0;
  uint64_t reached = 0;  // the largest prime read
  while (primes.next(prime)) {
    uint64_t p = uint64_t(prime);
    reached = p;
    if (p > root) return true;
    if (p <= presieve::kLargestPrime) continue;
    FirstMultiple first = first_multiple(base_, p);
    if (first.index >= size_) continue;
    if (p < size_ / 8) {
      cross_off(first.index, first.k, p);
    } else {
      cross_off_sparse(first.index, first.k, p);
    }
  }
  return reached >= root;
}

// For a prime with few multiples in the window: each odd multiple in turn,
// those with k divisible by 3 or 5 skipped, without the set-up of eight
// progressions.
void SieveWindow::cross_off_sparse(uint64_t first, uint64_t k, uint64_t p) {
  unsigned char* window = bytes();
  for (uint64_t i = first; i < size_; i += p, k += 2) {
    if (k % 3 != 0 && k % 5 != 0) window[i / 8] &= ~(1u << (i % 8));
  }
}

// Crosses off p * k, p * (k + 2), ... (k odd, at bit `first`), skipping the
// k divisible by 3 or 5: one progression per residue of the wheel.
void SieveWindow::cross_off(uint64_t first, uint64_t k, uint64_t p) {
  for (uint64_t residue : kWheelResidues) {
    uint64_t ahead = (residue + kWheel - k % kWheel) % kWheel;  // even
    cross_progression(first + ahead / 2 * p, kWheel / 2 * p);
  }
}

// Clears bits i, i + step, i + 2 step, ... of the window. Bit i + 8 step lies
// step bytes after bit i at the same place in its byte, so a dense
// progression is cleared in eight runs, one per place in the byte, each
// clearing one fixed mask every `step` bytes: no shift in the inner loop.
void SieveWindow::cross_progression(uint64_t i, uint64_t step) {
  unsigned char* window = bytes();
  if (8 * step * kMinRunLength <= size_) {
    const uint64_t nbytes = words_in_use() * 8;
    for (int run = 0; run < 8; ++run, i += step) {
      const unsigned char mask = ~(1u << (i % 8));
      for (uint64_t b = i / 8; b < nbytes; b += step) window[b] &= mask;
    }
  } else {
    for (; i < size_; i += step) window[i / 8] &= ~(1u << (i % 8));
  }
}

// The members are copied to locals: `out` might alias them.
size_t SieveWindow::take(uint64_t* out, size_t max, uint64_t bound) {
  const uint64_t words = words_in_use();
  const uint64_t base = base_;
  const uint64_t* bits = bits_.get();
  uint64_t w = cursor_ / 64;
  if (w >= words) return 0;
  uint64_t word = bits[w] & (~uint64_t(0) << (cursor_ % 64));
  size_t n = 0;
  for (;;) {
    while (word != 0) {
      const uint64_t i = w * 64 + std::countr_zero(word);
      const uint64_t prime = base + 2 * i;
      out[n++] = prime;
      word &= word - 1;
      if (n == max || prime > bound) {
        cursor_ = i + 1;
        return n;
      }
    }
    if (++w == words) {
      cursor_ = size_;
      return n;
    }
    word = bits[w];
  }
}

uint64_t SieveWindow::count() const {
  const uint64_t words = words_in_use();
  uint64_t w = cursor_ / 64;
  if (w >= words) return 0;
  uint64_t head = bits_[w] & (~uint64_t(0) << (cursor_ % 64));
  return std::popcount(head) + count_bits(bits_.get() + w + 1, words - w - 1);
}
