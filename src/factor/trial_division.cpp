// Trial division in two stages: NTL big integers while what remains needs
// more than 64 bits, then unsigned machine arithmetic (32-bit divisions when
// the divisor fits, core/remainder.h). The square root is taken again
// only after a division, since only a division changes what remains.
#include "factor/trial_division.h"

#include "core/isqrt.h"
#include "core/remainder.h"
#include "core/signals.h"
#include "primelist/walk.h"

namespace {

// Counts one more division by p; the entries stay in increasing order
// because the divisors come in increasing order.
void add_factor(std::vector<PrimePower>& powers, int64_t p) {
  if (!powers.empty() && powers.back().prime == p) {
    ++powers.back().exponent;
  } else {
    powers.push_back({p, 1});
  }
}

// Divides out every power of p from `rest`.
void divide_out(uint64_t& rest, uint64_t p, std::vector<PrimePower>& powers) {
  while (remainder(rest, p) == 0) {
    rest /= p;
    add_factor(powers, static_cast<int64_t>(p));
  }
}

// Divides while what remains needs more than 64 bits. Returns the divisor
// whose powers were being divided out when what remains came to fit in 64
// bits, or 0 (also when the cofactor was found).
int64_t divide_big(NTL::ZZ& rest, Walk& walk, DivisionFactors& result) {
  NTL::ZZ root = NTL::SqrRoot(rest);
  while (NTL::NumBits(rest) > 64) {
    const int64_t p = walk.next();
    if (root < p) {
      result.cofactor = rest;
      return 0;
    }
    if (NTL::rem(rest, p) != 0) continue;
    do {
      // A huge power of one prime takes as many long divisions.
      signals::poll();
      NTL::div(rest, rest, p);
      add_factor(result.powers, p);
      if (NTL::NumBits(rest) <= 64) return p;
    } while (NTL::rem(rest, p) == 0);
    NTL::SqrRoot(root, rest);
  }
  return 0;
}

// Goes on in machine arithmetic. The powers of `current` (0: none) still in
// `rest` come first; that divisor already passed its stop test.
void divide_machine(uint64_t rest, uint64_t current, Walk& walk, DivisionFactors& result) {
  if (current != 0) divide_out(rest, current, result.powers);
  uint64_t root = isqrt(rest);
  while (rest != 1) {
    const auto p = static_cast<uint64_t>(walk.next());
    if (p > root) {
      NTL::conv(result.cofactor, rest);
      return;
    }
    if (remainder(rest, p) == 0) {
      divide_out(rest, p, result.powers);
      root = isqrt(rest);
    }
  }
}

}  // namespace

DivisionFactors trial_division(NTL::ZZ& rest, Walk& walk) {
  DivisionFactors result;
  int64_t current = 0;
  if (NTL::NumBits(rest) > 64) current = divide_big(rest, walk, result);
  if (NTL::IsZero(result.cofactor)) {
    divide_machine(NTL::to_ulong(rest), static_cast<uint64_t>(current), walk, result);
  }
  rest = 1;
  return result;
}
