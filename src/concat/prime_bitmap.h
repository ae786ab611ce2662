// A bitmap of the primality of the numbers up to a bound, sieved once when it
// is made: one bit per number that neither 2 nor 3 divides, at most kMaxLimit
// numbers (341 KiB), so that a range search decides its small pieces by a
// lookup. It is a bounded cache of its own, not a copy of the list: the list
// may hold fewer primes.
#pragma once

#include <cstdint>
#include <memory>

class PrimeBitmap {
 public:
  static constexpr uint64_t kMaxLimit = uint64_t(1) << 23;

  // Covers 0 to min(limit, kMaxLimit).
  explicit PrimeBitmap(uint64_t limit);

  // The largest number covered.
  uint64_t limit() const { return limit_; }

  // n <= limit().
  bool is_prime(uint64_t n) const {
    if (n < 5) return n == 2 || n == 3;
    const uint64_t residue = n % 6;
    if (residue != 1 && residue != 5) return false;
    return bit(n);
  }

 private:
  // The bit of 6k + 1 is 2k, that of 6k + 5 is 2k + 1: both are n / 3.
  bool bit(uint64_t n) const { return (bits_[n / 3 / 64] >> (n / 3 % 64) & 1) != 0; }
  void clear(uint64_t n) { bits_[n / 3 / 64] &= ~(uint64_t(1) << (n / 3 % 64)); }

  uint64_t limit_;
  // Set means prime.
  std::unique_ptr<uint64_t[]> bits_;
};
