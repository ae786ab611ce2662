// The reach of the walks over a long range. With r = isqrt(hi), R the largest
// prime up to r and Q the first prime above it, no walk of the range goes past
// Q (a walk never passes the first prime above the root of its number). The
// walk of a prime n >= R^2 reaches Q; when [R^2, hi] holds no prime, the
// range, which holds primes, starts below R^2, and the walk of R^2 reaches R,
// where every other walk stops too (a composite stops at its smallest factor,
// at most R; a number below R^2 stops at most at the first prime above its
// root, at most R).
#include "range/walk_reach.h"

#include <algorithm>

#include "primelist/isqrt.h"

namespace {

uint64_t multiply_mod(uint64_t a, uint64_t b, uint64_t m) {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(a) * b % m);
}

uint64_t power_mod(uint64_t base, uint64_t exponent, uint64_t m) {
  uint64_t result = 1;
  for (base %= m; exponent > 0; exponent >>= 1) {
    if (exponent & 1) result = multiply_mod(result, base, m);
    base = multiply_mod(base, base, m);
  }
  return result;
}

// Whether `base` proves n (odd, n - 1 = d 2^s with d odd) composite.
bool witnesses_composite(uint64_t base, uint64_t n, uint64_t d, int s) {
  uint64_t x = power_mod(base, d, n);
  if (x == 1 || x == n - 1) return false;
  for (int i = 1; i < s; ++i) {
    x = multiply_mod(x, x, n);
    if (x == n - 1) return false;
  }
  return true;
}

}  // namespace

bool is_prime_u64(uint64_t n) {
  // These twelve bases decide every number below 3.3 * 10^24.
  static constexpr uint64_t kBases[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
  if (n < 2) return false;
  for (uint64_t p : kBases) {
    if (n % p == 0) return n == p;
  }
  uint64_t d = n - 1;
  int s = 0;
  for (; d % 2 == 0; d /= 2) ++s;
  return std::ranges::none_of(kBases,
                              [&](uint64_t base) { return witnesses_composite(base, n, d, s); });
}

int64_t walks_reach(int64_t lo, int64_t hi) {
  const uint64_t r = isqrt(static_cast<uint64_t>(hi));
  uint64_t below = r;  // R
  while (!is_prime_u64(below)) --below;
  uint64_t above = r + 1;  // Q
  while (!is_prime_u64(above)) ++above;
  const auto from = std::max(lo, static_cast<int64_t>(below * below));
  for (int64_t n = hi; n >= from; --n) {
    if (is_prime_u64(static_cast<uint64_t>(n))) return static_cast<int64_t>(above);
  }
  return static_cast<int64_t>(below);
}
