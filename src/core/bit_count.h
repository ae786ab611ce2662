// The number of set bits in an array of words: how the sieves count the
// primes of a window.
#pragma once

#include <cstdint>

uint64_t count_bits(const uint64_t* words, uint64_t n);
