// The wheel's window: the pre-sieve copies two patterns (the multiples
// of 7, 11 and 13 repeat every 1001 bytes, those of 17, 19 and 23 every 7429
// bytes), the small primes cross off eight multiples a turn of the wheel
// with no table in the loop, and the window is read word by word.
#include "sieve/wheel_window.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "core/bit_count.h"

static_assert(std::endian::native == std::endian::little);

namespace {

// The bytes of the wheel from 0 with the multiples of `primes` cleared,
// over one period (their product).
std::vector<unsigned char> pattern(std::initializer_list<uint64_t> primes) {
  uint64_t period = 1;
  for (uint64_t p : primes) period *= p;
  std::vector<unsigned char> bytes(period, 0xff);
  for (uint64_t b = 0; b < period; ++b) {
    for (uint32_t bit = 0; bit < 8; ++bit) {
      const uint64_t n = 30 * b + wheel::kResidues[bit];
      for (uint64_t p : primes) {
        if (n % p == 0) bytes[b] &= static_cast<unsigned char>(~(1u << bit));
      }
    }
  }
  return bytes;
}

const std::vector<unsigned char>& low_pattern() {
  static const std::vector<unsigned char> bytes = pattern({7, 11, 13});
  return bytes;
}

const std::vector<unsigned char>& high_pattern() {
  static const std::vector<unsigned char> bytes = pattern({17, 19, 23});
  return bytes;
}

// Copies `pattern` into bytes[0, n), starting at its byte `from`.
void copy_pattern(unsigned char* bytes, uint64_t n, const std::vector<unsigned char>& pattern,
                  uint64_t from) {
  for (uint64_t done = 0; done < n;) {
    const uint64_t run = std::min(n - done, pattern.size() - from);
    std::memcpy(bytes + done, pattern.data() + from, run);
    done += run;
    from = 0;
  }
}

// Ands `pattern` into bytes[0, n), starting at its byte `from`.
void and_pattern(unsigned char* bytes, uint64_t n, const std::vector<unsigned char>& pattern,
                 uint64_t from) {
  for (uint64_t done = 0; done < n;) {
    const uint64_t run = std::min(n - done, pattern.size() - from);
    const unsigned char* source = pattern.data() + from;
    for (uint64_t i = 0; i < run; ++i) bytes[done + i] &= source[i];
    done += run;
    from = 0;
  }
}

// The bits of a byte for the residues below `below` (0 to 30).
unsigned char bits_below(uint64_t below) {
  unsigned char mask = 0;
  for (uint32_t bit = 0; bit < 8; ++bit) {
    if (wheel::kResidues[bit] < below) mask |= static_cast<unsigned char>(1u << bit);
  }
  return mask;
}

}  // namespace

WheelWindow::WheelWindow() : words_(new uint64_t[kBytes / 8]) {}

void WheelWindow::start(uint64_t base, uint64_t lo, uint64_t hi) {
  base_ = base;
  cursor_ = 0;
  used_ = std::min(kBytes, (hi - base) / 30 + 1);
  unsigned char* bytes = bytes_();
  const uint64_t block = base / 30;
  copy_pattern(bytes, used_, low_pattern(), block % low_pattern().size());
  and_pattern(bytes, used_, high_pattern(), block % high_pattern().size());
  if (base == 0) bytes[0] = 0xfe;  // 7 to 29 are prime, 1 is not
  clear_outside(lo, hi);
}

// Clears the bits of the numbers below lo and above hi, and the bytes past
// the last one in use up to the end of its word, so that the reading needs
// no bound inside a word.
void WheelWindow::clear_outside(uint64_t lo, uint64_t hi) {
  unsigned char* bytes = bytes_();
  if (lo > base_) {
    const uint64_t first = (lo - base_) / 30;  // below used_: lo <= hi
    std::memset(bytes, 0, first);
    bytes[first] &= static_cast<unsigned char>(~bits_below((lo - base_) % 30));
  }
  const uint64_t last = (hi - base_) / 30;
  if (last < used_) bytes[last] &= bits_below((hi - base_) % 30 + 1);
  std::memset(bytes + used_, 0, (used_ + 7) / 8 * 8 - used_);
}

// The multiples before the first of a turn (k = 1 mod 30) are crossed one
// at a time, then whole turns of eight at fixed offsets, then the rest; the
// bytes past those in use are left as they are, since nothing reads them.
void WheelWindow::cross_small(uint64_t p) {
  const uint64_t q = p / 30;
  const uint32_t pi = wheel::index_of(p % 30);
  const uint64_t from = std::max(base_, p * p);
  const uint64_t k = wheel::prime_to_30_from(from / p + (from % p != 0));
  uint32_t ki = wheel::index_of(k % 30);
  uint64_t at = (p * k - base_) / 30;
  const auto& steps = wheel::kSteps[pi];
  unsigned char* bytes = bytes_();
  for (; ki != 0 && at < used_; ki = (ki + 1) & 7) {
    bytes[at] &= steps[ki].clear;
    at += q * wheel::kGaps[ki] + steps[ki].extra;
  }
  std::array<uint64_t, 8> offset{};
  for (uint32_t i = 1; i < 8; ++i) {
    offset[i] = offset[i - 1] + q * wheel::kGaps[i - 1] + steps[i - 1].extra;
  }
  for (; at + offset[7] < used_; at += p) {
    unsigned char* turn = bytes + at;
    turn[0] &= steps[0].clear;
    turn[offset[1]] &= steps[1].clear;
    turn[offset[2]] &= steps[2].clear;
    turn[offset[3]] &= steps[3].clear;
    turn[offset[4]] &= steps[4].clear;
    turn[offset[5]] &= steps[5].clear;
    turn[offset[6]] &= steps[6].clear;
    turn[offset[7]] &= steps[7].clear;
  }
  cross_from(q, pi, ki, at, used_);
}

uint64_t WheelWindow::count() const {
  const uint64_t words = (used_ + 7) / 8;
  uint64_t w = cursor_ / 64;
  if (w >= words) return 0;
  const uint64_t head = words_[w] & (~uint64_t(0) << (cursor_ % 64));
  return std::popcount(head) + count_bits(words_.get() + w + 1, words - w - 1);
}

size_t WheelWindow::take(uint64_t* out, size_t max, uint64_t bound) {
  const uint64_t words = (used_ + 7) / 8;
  uint64_t w = cursor_ / 64;
  if (w >= words || max == 0) return 0;
  uint64_t word = words_[w] & (~uint64_t(0) << (cursor_ % 64));
  size_t n = 0;
  for (;;) {
    while (word != 0) {
      const uint64_t bit = w * 64 + std::countr_zero(word);
      const uint64_t prime = base_ + 30 * (bit / 8) + wheel::kResidues[bit % 8];
      out[n++] = prime;
      word &= word - 1;
      if (n == max || prime > bound) {
        cursor_ = bit + 1;
        return n;
      }
    }
    if (++w == words) {
      cursor_ = words * 64;
      return n;
    }
    word = words_[w];
  }
}
