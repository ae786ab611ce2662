// The prime factors of a 64-bit number, in the process: small divisors
// first, then Pollard's rho (Brent's variant) on what remains, each piece
// decided by the deterministic Miller-Rabin test of machine_prime.h. A few
// microseconds for the hardest 64-bit numbers, so no child process is
// needed, and none of the factorisation libraries is loaded into the
// program, whose memory stays within its cap.
#pragma once

#include <cstdint>
#include <vector>

struct MachinePrimePower {
  uint64_t prime;
  int exponent;
  bool operator==(const MachinePrimePower&) const = default;
};

// The prime factors of n >= 1 with their exponents, in increasing order.
std::vector<MachinePrimePower> factor_64(uint64_t n);
