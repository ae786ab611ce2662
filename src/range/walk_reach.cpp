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

#include "core/isqrt.h"
#include "core/machine_prime.h"

int64_t walks_reach(int64_t lo, int64_t hi) {
  const uint64_t r = isqrt(static_cast<uint64_t>(hi));
  uint64_t below = r;  // R
  while (!is_prime_64(below)) --below;
  uint64_t above = r + 1;  // Q
  while (!is_prime_64(above)) ++above;
  const auto from = std::max(lo, static_cast<int64_t>(below * below));
  for (int64_t n = hi; n >= from; --n) {
    if (is_prime_64(static_cast<uint64_t>(n))) return static_cast<int64_t>(above);
  }
  return static_cast<int64_t>(below);
}
