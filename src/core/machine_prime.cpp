// Miller-Rabin over machine words: 64-bit products below 2^32, 128-bit
// products above.
#include "core/machine_prime.h"

#include "core/mulmod.h"

namespace {

uint64_t powmod(uint64_t base, uint64_t exponent, uint64_t m) {
  uint64_t result = 1;
  for (base %= m; exponent != 0; exponent >>= 1) {
    if ((exponent & 1) != 0) result = mulmod(result, base, m);
    base = mulmod(base, base, m);
  }
  return result;
}

// Whether odd n > base is a strong probable prime to `base`, with
// n - 1 = d * 2^s and d odd.
bool strong_probable_prime(uint64_t n, uint64_t d, int s, uint64_t base) {
  uint64_t x = powmod(base, d, n);
  if (x == 1 || x == n - 1) return true;
  for (int i = 1; i < s; ++i) {
    x = mulmod(x, x, n);
    if (x == n - 1) return true;
  }
  return false;
}

}  // namespace

bool is_prime_64(uint64_t n) {
  // Every composite below 41^2 has one of these factors.
  static constexpr uint64_t kSmallPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
  for (uint64_t p : kSmallPrimes) {
    if (n % p == 0) return n == p;
  }
  if (n < 41 * 41) return n > 1;
  uint64_t d = n - 1;
  int s = 0;
  for (; (d & 1) == 0; d >>= 1) ++s;
  // Jaeschke's bases for 32 bits; Sinclair's seven bases for 64 bits. Each
  // base is below every n it is used for (41^2, 2^32), so none is a
  // multiple of n.
  static constexpr uint64_t kBases32[] = {2, 7, 61};
  static constexpr uint64_t kBases64[] = {2, 325, 9375, 28178, 450775, 9780504, 1795265022};
  if (n <= UINT32_MAX) {
    for (uint64_t base : kBases32) {
      if (!strong_probable_prime(n, d, s, base)) return false;
    }
    return true;
  }
  for (uint64_t base : kBases64) {
    if (!strong_probable_prime(n, d, s, base)) return false;
  }
  return true;
}

uint64_t next_prime_64(uint64_t n) {
  if (n <= 2) return 2;
  for (uint64_t candidate = n | 1; candidate >= n; candidate += 2) {
    if (is_prime_64(candidate)) return candidate;
  }
  return 0;  // past 2^64 - 1
}

uint64_t previous_prime_64(uint64_t n) {
  if (n <= 3) return n;
  for (uint64_t candidate = (n - 1) | 1; candidate >= 3; candidate -= 2) {
    if (is_prime_64(candidate)) return candidate;
  }
  return 2;
}
