// The sieve of Eratosthenes over the numbers that neither 2 nor 3 divides,
// up to the bound: their steps alternate between 2 and 4 (from 6k + 1 to
// 6k + 5, then to 6k + 7).
#include "concat/prime_bitmap.h"

#include <algorithm>

#include "core/isqrt.h"

namespace {

// The number after q >= 5 that neither 2 nor 3 divides.
uint64_t next_coprime(uint64_t q) { return q % 6 == 1 ? q + 4 : q + 2; }

}  // namespace

PrimeBitmap::PrimeBitmap(uint64_t limit) : limit_(std::min(limit, kMaxLimit)) {
  const uint64_t words = limit_ / 3 / 64 + 1;
  bits_ = std::make_unique_for_overwrite<uint64_t[]>(words);
  std::fill_n(bits_.get(), words, ~uint64_t(0));
  clear(1);  // 1 is not prime
  const uint64_t root = isqrt(limit_);
  for (uint64_t p = 5; p <= root; p = next_coprime(p)) {
    if (!bit(p)) continue;
    // The multiples that 2 and 3 do not divide are p times such a number.
    for (uint64_t q = p; p * q <= limit_; q = next_coprime(q)) clear(p * q);
  }
}
