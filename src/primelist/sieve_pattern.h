// The pre-sieve pattern of the segmented sieve: the odd numbers prime to
// 3, 5, 7, 11 and 13, one bit each, over one period of 15015 odd numbers.
// Built at compile time; a window starts as a copy of it, so these five
// primes, which cross off most composites, never cost a crossing loop.
#pragma once

#include <array>
#include <cstdint>

namespace sieve_pattern {

// The primes whose multiples the pattern removes, and their product: the
// odd number 2j + 1 is prime to them exactly when j mod kPeriod is.
inline constexpr std::array<uint64_t, 5> kPrimes = {3, 5, 7, 11, 13};
inline constexpr uint64_t kPeriod = 3 * 5 * 7 * 11 * 13;

// One period plus a 64-bit overhang, so that 64 bits can be read from any
// start inside the period with two word loads.
inline constexpr uint64_t kWords = (kPeriod + 63) / 64 + 2;

constexpr std::array<uint64_t, kWords> build() {
  std::array<uint64_t, kWords> words{};
  for (uint64_t bit = 0; bit < kWords * 64; ++bit) {
    uint64_t odd = 2 * (bit % kPeriod) + 1;
    bool coprime = true;
    for (uint64_t p : kPrimes) coprime = coprime && odd % p != 0;
    if (coprime) words[bit / 64] |= uint64_t(1) << (bit % 64);
  }
  return words;
}

inline constexpr std::array<uint64_t, kWords> kBits = build();

// The 64 pattern bits from bit `start` on (start < kPeriod).
inline uint64_t read64(uint64_t start) {
  unsigned __int128 pair =
      (unsigned __int128)kBits[start / 64 + 1] << 64 | kBits[start / 64];
  return uint64_t(pair >> (start % 64));
}

}  // namespace sieve_pattern
