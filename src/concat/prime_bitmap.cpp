// The sieve of Eratosthenes over the odd numbers up to the bound.
#include "concat/prime_bitmap.h"

#include <algorithm>

#include "primelist/isqrt.h"

PrimeBitmap::PrimeBitmap(uint64_t limit) : limit_(std::min(limit, kMaxLimit)) {
  const uint64_t words = limit_ / 128 + 1;
  bits_ = std::make_unique_for_overwrite<uint64_t[]>(words);
  std::fill_n(bits_.get(), words, ~uint64_t(0));
  bits_[0] &= ~uint64_t(1);  // 1 is not prime
  const uint64_t root = isqrt(limit_);
  for (uint64_t p = 3; p <= root; p += 2) {
    if (!is_prime(p)) continue;
    for (uint64_t m = p * p; m <= limit_; m += 2 * p)
      bits_[m >> 7] &= ~(uint64_t(1) << ((m >> 1) & 63));
  }
}
