// The mod-30 wheel of the far sieve. A byte stands for 30 numbers, 30 b to
// 30 b + 29, and its eight bits for the eight of them prime to 30, in
// increasing order: 30 b + 1, + 7, + 11, + 13, + 17, + 19, + 23, + 29. A
// prime p = 30 q + r (r prime to 30) has its multiples p k with k prime to
// 30 on the same eight bits in turn; the step from one to the next is a
// fixed number of bytes for each pair (r, k mod 30), which the table holds.
#pragma once

#include <array>
#include <cstdint>

namespace wheel {

inline constexpr std::array<uint32_t, 8> kResidues = {1, 7, 11, 13, 17, 19, 23, 29};
// The gap from each residue to the next one (29 to 31).
inline constexpr std::array<uint32_t, 8> kGaps = {6, 4, 2, 4, 2, 4, 6, 2};

// For each residue mod 30, its index among kResidues (8 for those not
// prime to 30), and how far the next residue prime to 30 lies (0 for those).
struct ResidueFacts {
  uint8_t index;
  uint8_t ahead;
};

constexpr std::array<ResidueFacts, 30> make_residue_facts() {
  std::array<ResidueFacts, 30> facts{};
  for (uint32_t r = 0; r < 30; ++r) facts[r] = {8, 0};
  for (uint32_t i = 0; i < 8; ++i) facts[kResidues[i]].index = static_cast<uint8_t>(i);
  for (uint32_t r = 0; r < 30; ++r) {
    uint32_t next = r;
    while (next < 31 && facts[next % 30].index == 8) ++next;
    facts[r].ahead = static_cast<uint8_t>(next - r);
  }
  return facts;
}

inline constexpr auto kResidueFacts = make_residue_facts();

// The index of a residue prime to 30 among kResidues; 8 for the others.
constexpr uint32_t index_of(uint64_t residue) { return kResidueFacts[residue].index; }

// One step of a prime whose residue has index `pi`, from its multiple with k
// of residue index `ki`: the bit of that multiple, and the bytes to the
// next one beyond q * gap (q = p / 30).
struct Step {
  uint8_t clear;  // the byte's mask that clears the multiple's bit
  uint8_t extra;  // bytes to add to q * kGaps[ki]
};

constexpr std::array<std::array<Step, 8>, 8> make_steps() {
  std::array<std::array<Step, 8>, 8> steps{};
  for (uint32_t pi = 0; pi < 8; ++pi) {
    const uint32_t r = kResidues[pi];
    for (uint32_t ki = 0; ki < 8; ++ki) {
      const uint32_t here = r * kResidues[ki] % 30;
      const uint32_t next = r * (kResidues[ki] + kGaps[ki]) % 30;
      steps[pi][ki] = {static_cast<uint8_t>(~(1u << index_of(here))),
                       static_cast<uint8_t>((r * kGaps[ki] + here - next) / 30)};
    }
  }
  return steps;
}

inline constexpr auto kSteps = make_steps();

// The smallest k' >= k prime to 30.
constexpr uint64_t prime_to_30_from(uint64_t k) { return k + kResidueFacts[k % 30].ahead; }

// The smallest multiple p k >= n of p (2^16 <= p < 2^32, n < 2^63) with k
// prime to 30, as k: through a division in floating point, which is several
// times faster than an integer one; its quotient (below 2^47) is off by one
// at most, which the loops correct.
inline uint64_t multiplier_from(uint64_t n, uint64_t p) {
  auto k = static_cast<uint64_t>(static_cast<double>(n) / static_cast<double>(p));
  while (k * p < n) ++k;
  while (k > 0 && (k - 1) * p >= n) --k;
  return prime_to_30_from(k);
}

}  // namespace wheel
