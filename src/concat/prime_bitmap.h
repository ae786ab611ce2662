// A bitmap of the primality of the numbers up to a bound, sieved once when it
// is made: one bit per odd number, at most kMaxLimit numbers (512 KiB), so that
// a range search decides its small pieces by a lookup. It is a bounded cache
// of its own, not a copy of the list: the list may hold fewer primes.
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
    if ((n & 1) == 0) return n == 2;
    return (bits_[n >> 7] >> ((n >> 1) & 63) & 1) != 0;
  }

 private:
  uint64_t limit_;
  // Bit i of the map stands for 2i + 1; set means prime.
  std::unique_ptr<uint64_t[]> bits_;
};
