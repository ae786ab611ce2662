#include "core/bit_count.h"

#include <bit>

namespace {

// Without a -march option the compiler counts bits with a library call,
// several times slower than the popcnt instruction; on x86-64 a second copy
// of the loop uses popcnt when the processor has it, chosen at load time.
// The copies stay inside this file: clang emits their selector only where
// they are called.
#if defined(__x86_64__)
__attribute__((target_clones("popcnt", "default")))
#endif
uint64_t
count_words(const uint64_t* words, uint64_t n) {
  uint64_t total = 0;
  for (uint64_t w = 0; w < n; ++w) total += std::popcount(words[w]);
  return total;
}

}  // namespace

uint64_t count_bits(const uint64_t* words, uint64_t n) { return count_words(words, n); }
