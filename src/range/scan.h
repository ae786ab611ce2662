// The scan of a range for primes in its plain form: 2 and 3 are recognised
// directly and every odd number from 5 on is decided by trial division with a
// walk of its own, up to the first prime above its integer square root. A
// faster scan must give the same primes and leave the same list behind.
#pragma once

#include <cstdint>
#include <functional>

#include "primelist/header.h"

class ListFile;

struct ScanResult {
  int64_t count = 0;  // primes found; 64 bits, a range may hold more than 2^31
};

// Called with each prime found, in increasing order.
using PrimeCallback = std::function<void(int64_t prime)>;

// Finds the primes of [lo, hi], bounds included (1 <= lo <= hi <= 2^63 - 1).
// `list` is locked and `header` is what its begin() returned; the header
// follows every test that appended primes. The running number never passes
// hi, so hi = 2^63 - 1 ends the scan after testing 2^63 - 1 itself.
ScanResult scan_range(ListFile& list, Header& header, int64_t lo, int64_t hi,
                      const PrimeCallback& found);
