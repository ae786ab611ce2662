// The program's limit: listed primes are signed 64-bit values, below
// 2^63 - 1. Both the extension step and the repair's check stop there.
#pragma once

// Throws the ListError of the program's limit: the prime after the last
// listed one would not fit in a signed 64-bit value.
[[noreturn]] void beyond_limit();
