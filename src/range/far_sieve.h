// The far sieve: the primes of a range, a window of the mod-30 wheel at a
// time, with each sieving prime read once for the whole range. The small
// sieving primes stay in memory and cross off their multiples in every
// window; each large one waits in a bucket on disk (bucket_store.h) for the
// window of its next multiple. Windows are sieved on up to two threads in
// turn, and handed to the caller on its own thread, in order.
#pragma once

#include <cstdint>
#include <functional>

#include "sieve/prime_stream.h"
#include "sieve/wheel_window.h"

// The primes below it cross off their multiples in every window, eight at
// a turn of the wheel; the others go through the buckets.
inline constexpr uint64_t kSmallSievingLimit = uint64_t(1) << 16;

// Sieves [lo, hi] (7 <= lo <= hi <= 2^63 - 1) with the primes `primes`
// gives (the consecutive primes from 2), read up to the first one above
// the square root of hi, and calls `each` with every window, in increasing
// order, on the calling thread. `threads` (1 or more) sieve the windows.
// Returns false when `primes` ends before the square root of hi; nothing is
// handed to `each` then. What `each` or `primes` throws ends the sieve and
// is thrown on, and so is an interruption at the safe points of a range of
// several chunks, where the large primes are placed again.
bool sieve_far(uint64_t lo, uint64_t hi, PrimeStream& primes, unsigned threads,
               const std::function<void(WheelWindow&)>& each);

// The threads the far sieve uses here: two where two processors are
// allowed, else one.
unsigned far_sieve_threads();
