// Trial division by one prime, in machine words while the number fits in
// 64 bits and with NTL beyond.
#include "concat/trial.h"

#include "core/isqrt.h"
#include "core/remainder.h"

TrialDivision::TrialDivision(const NTL::ZZ& n) : fits_(NTL::NumBits(n) <= 64) {
  if (fits_) {
    n64_ = NTL::to_ulong(n);
    root64_ = isqrt(n64_);
  } else {
    n_ = n;
    NTL::SqrRoot(root_, n);
  }
}

Verdict TrialDivision::by(int64_t p) const {
  // The bound test decides alone when it holds, so the division is skipped.
  if (fits_) {
    uint64_t divisor = static_cast<uint64_t>(p);
    if (divisor > root64_) return Verdict::prime;
    return remainder(n64_, divisor) == 0 ? Verdict::composite : Verdict::undecided;
  }
  if (root_ < p) return Verdict::prime;
  return NTL::rem(n_, static_cast<long>(p)) == 0 ? Verdict::composite : Verdict::undecided;
}
