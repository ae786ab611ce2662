// The pre-sieve of the segmented sieve, private to sieve.cpp: bit tables of
// the odd numbers prime to the primes 3 to 97, built at compile time. A
// window starts as a copy of the first table, ANDed with the others, so the
// smallest primes, whose multiples are the most numerous, cost no crossing.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace presieve {

// Bit t of a table (byte t / 8, bit t % 8) stands for the odd number 2t + 1
// and is set when that number is prime to every prime of the group. The
// product P of the group is odd, so the bits repeat every P bits, and a table
// of P bytes (8P bits) runs on from its last byte into its first.
template <uint64_t... Primes>
constexpr auto build() {
  constexpr uint64_t kPeriod = (Primes * ...);
  std::array<unsigned char, kPeriod> bytes;
  bytes.fill(0xff);
  for (uint64_t p : {Primes...})
    for (uint64_t t = (p - 1) / 2; t < 8 * kPeriod; t += p)  // 2t + 1 = p, 3p, ...
      bytes[t / 8] &= ~(1u << (t % 8));
  return bytes;
}

// Groups whose product stays below 16 KiB, so that the tables (54 KiB in
// all) stay small; each pair of primes above 13 costs one pass over the
// window, cheaper than crossing their multiples one by one.
inline constexpr auto k3to13 = build<3, 5, 7, 11, 13>();
inline constexpr auto k17to23 = build<17, 19, 23>();
inline constexpr auto k29to31 = build<29, 31>();
inline constexpr auto k37to41 = build<37, 41>();
inline constexpr auto k43to47 = build<43, 47>();
inline constexpr auto k53to59 = build<53, 59>();
inline constexpr auto k61to67 = build<61, 67>();
inline constexpr auto k71to73 = build<71, 73>();
inline constexpr auto k79to83 = build<79, 83>();
inline constexpr auto k89to97 = build<89, 97>();

inline constexpr std::span<const unsigned char> kTables[] = {
    k3to13, k17to23, k29to31, k37to41, k43to47, k53to59, k61to67, k71to73, k79to83, k89to97};

// The pre-sieved primes, which the tables clear as their own multiples.
inline constexpr uint64_t kPrimes[] = {3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                       43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97};
inline constexpr uint64_t kLargestPrime = kPrimes[std::size(kPrimes) - 1];

// Byte of `table` at which a window whose first odd number is `base` starts:
// the bit of base, moved on by whole periods until it opens a byte.
inline uint64_t start_byte(std::span<const unsigned char> table, uint64_t base) {
  uint64_t bit = (base / 2) % table.size();
  while (bit % 8 != 0) bit += table.size();
  return bit / 8;
}

// Runs op(window part, table part, length) over the whole window, the table
// read from the window's start byte and wrapped around at its end.
template <class Op>
void for_each_part(unsigned char* window, uint64_t nbytes, std::span<const unsigned char> table,
                   uint64_t base, Op op) {
  uint64_t offset = start_byte(table, base);
  while (nbytes > 0) {
    uint64_t n = std::min(nbytes, table.size() - offset);
    op(window, table.data() + offset, n);
    window += n;
    nbytes -= n;
    offset = 0;
  }
}

// Fills the bytes [0, nbytes) of a window whose bit i stands for the odd
// number base + 2i: set for the numbers prime to every pre-sieved prime, and
// for the pre-sieved primes themselves.
inline void fill(unsigned char* window, uint64_t nbytes, uint64_t base) {
  auto copy = [](unsigned char* dst, const unsigned char* src, uint64_t n) {
    std::memcpy(dst, src, n);
  };
  auto intersect = [](unsigned char* dst, const unsigned char* src, uint64_t n) {
    for (uint64_t i = 0; i < n; ++i) dst[i] &= src[i];
  };
  for_each_part(window, nbytes, kTables[0], base, copy);
  for (auto table : std::span(kTables).subspan(1))
    for_each_part(window, nbytes, table, base, intersect);
  for (uint64_t p : kPrimes) {
    if (p < base) continue;
    uint64_t i = (p - base) / 2;
    if (i < 8 * nbytes) window[i / 8] |= 1u << (i % 8);
  }
}

}  // namespace presieve
