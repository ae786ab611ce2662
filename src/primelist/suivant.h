// The extension step: find the prime that follows the last listed one,
// append it to liste1.txt at once and advance the caller's counter.
#pragma once

#include <cstdint>

class ListFile;

// Appends the prime following `last` (the last prime of the list), sets
// `last` to it and adds 1 to `counter`. When that prime would not fit in a
// signed 64-bit value, the program says so and ends with status 3.
void suivant(ListFile& list, int64_t& last, int64_t& counter);

// The same step by plain trial division with the listed primes, the list
// reread from its start for every candidate. The reference that suivant is
// checked against.
void suivant_reference(ListFile& list, int64_t& last, int64_t& counter);
