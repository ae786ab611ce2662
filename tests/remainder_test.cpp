// The remainder by the cheapest division against the plain 64-bit one, at
// the edges where the two 32-bit divisions could go wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "core/remainder.h"

namespace {

TEST(Remainder, AgreesWithThe64BitDivision) {
  const uint64_t edges[] = {0, 1, 2, 3, UINT32_MAX - 1, UINT32_MAX, uint64_t(UINT32_MAX) + 1,
                            uint64_t(1) << 63, UINT64_MAX - 1, UINT64_MAX,
                            // 3037000493^2, a square of a prime near 2^31.5.
                            9223372005308380049u};
  const uint64_t divisors[] = {2,
                               3,
                               7,
                               65521,
                               3037000493u,
                               UINT32_MAX - 4,
                               UINT32_MAX,
                               uint64_t(UINT32_MAX) + 2,
                               9223372036854775783u};
  for (uint64_t a : edges) {
    for (uint64_t b : divisors) EXPECT_EQ(remainder(a, b), a % b) << a << " mod " << b;
  }
  std::mt19937_64 random(12345);
  for (int i = 0; i < 100000; ++i) {
    uint64_t a = random() >> (random() % 64);
    uint64_t b = (random() >> (random() % 64)) | 1;
    ASSERT_EQ(remainder(a, b), a % b) << a << " mod " << b;
  }
}

}  // namespace
