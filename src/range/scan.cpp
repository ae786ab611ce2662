// The per-number range scan: one walk over the list for every odd number
// tested, ended (and the header rewritten when it appended primes) before the
// next number starts.
#include "range/scan.h"

#include "factor/isqrt.h"
#include "primelist/walk.h"

namespace {

// Decides an odd n >= 5: the walk stops at the first prime that divides n or
// exceeds its exact integer square root; a prime that does both (n itself)
// counts as above the root.
bool is_prime_by_walk(ListFile& list, Header& header, int64_t n) {
  const auto root = static_cast<int64_t>(isqrt(static_cast<uint64_t>(n)));
  Walk walk(list, header);
  int64_t p;
  do {
    p = walk.next();
  } while (p <= root && n % p != 0);
  header = walk.end();
  return p > root;
}

}  // namespace

ScanResult scan_range(ListFile& list, Header& header, int64_t lo, int64_t hi,
                      const PrimeCallback& found) {
  ScanResult result;
  auto take = [&](int64_t prime) {
    ++result.count;
    found(prime);
  };
  int64_t n = lo;
  for (; n <= 3 && n <= hi; ++n) {
    if (n >= 2) take(n);
  }
  if (n % 2 == 0) ++n;  // even numbers above 3 are never tested
  if (n > hi) return result;
  for (;; n += 2) {
    if (is_prime_by_walk(list, header, n)) take(n);
    if (hi - n < 2) break;
  }
  return result;
}
