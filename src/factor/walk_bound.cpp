/*
 * Only the last two factors are read, so the bound depends on their increasing order.
 */
#include "factor/walk_bound.h"

NTL::ZZ trial_division_bound(const std::vector<BigPrimePower>& factors) {
  if (factors.empty()) return NTL::ZZ(0);
  const BigPrimePower& largest = factors.back();
  if (largest.exponent >= 2) return largest.prime;
  const NTL::ZZ previous = factors.size() >= 2 ? factors[factors.size() - 2].prime : NTL::ZZ(1);
  const NTL::ZZ root = NTL::SqrRoot(largest.prime);
  // For 2 X 7, isqrt(7) is 2, giving 3.
  return (previous > root ? previous : root) + 1;
}
