// One trial division of the number under test by a prime, and the verdict it
// gives. A number below 2^64 is divided with machine arithmetic (32-bit
// division while it fits in 32 bits), a larger one with NTL; both give the
// same verdicts, with an exact integer square root.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

enum class Verdict { undecided, prime, composite };

class TrialDivision {
 public:
  // n >= 3.
  explicit TrialDivision(const NTL::ZZ& n);

  // The verdict of the trial by p, the prime that follows the previous
  // divisor (2 first): prime when p exceeds the integer square root of n,
  // which wins even when p also divides n; composite when p divides n;
  // otherwise the next prime must be tried.
  Verdict by(int64_t p) const;

 private:
  bool fits_;         // n < 2^64
  uint64_t n64_ = 0;  // n and its root while n fits
  uint64_t root64_ = 0;
  NTL::ZZ n_;  // n and its root otherwise
  NTL::ZZ root_;
};
