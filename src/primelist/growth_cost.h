// What a growth with a known end will cost before it starts: the bytes it
// appends, estimated from above by the count of primes by formula and the
// numbers' lengths, and the time it takes at the growth rate of the
// development machine. A growth that cannot fit in the room its file system
// and the file-size limit leave is refused before a byte is written.
#pragma once

#include <cstdint>

#include "primelist/growth.h"
#include "primelist/header.h"
#include "primelist/list_error.h"
#include "primelist/list_events.h"

class ListFile;

// An upper estimate of pi(x), the number of primes up to x (x <= 2^63 - 1):
// Dusart's bounds, raised by a small safety factor; at most kLargestRank.
int64_t prime_count_above(int64_t x);

// The bytes the growth from the list that `header` describes to `goal`
// appends (growth.h: a rank, or the first prime past a bound), from above:
// exact for a rank, within about 1 % for a bound far from the list's end,
// when the header counts the primes from 2 (a list whose count is not the
// rank of its last prime is costed from its last prime alone).
int64_t growth_bytes(const Header& header, GrowthGoal goal);

// The seconds the growth of `bytes` bytes takes on the development machine.
double growth_seconds(int64_t bytes);

// The bytes that may still be appended to the list open on `fd`: the free
// space of its file system less a margin, and no more than the file-size
// limit (RLIMIT_FSIZE) leaves when one is set. Sets `error` to ENOSPC or
// EFBIG, whichever is the smaller; INT64_MAX when neither can be known.
int64_t room_for_appends(const ListDisk& disk, int fd, int& error);

// Before a growth of `list` from `header` (under the lock) to `goal`: throws
// the ListError no_room when its bytes do not fit in the room left, both
// files as they were; otherwise reports its bytes and time to the list's
// events (ListEvents::growth_planned).
void plan_growth(ListFile& list, const Header& header, GrowthGoal goal);

// Runs `work`: true when it ends, false when a growth it began was refused
// for want of room, which is then reported to `events` (growth_refused) so
// that a dialogue may ask its question again. Any other error goes on.
template <class Work>
bool growth_fits(ListEvents& events, Work&& work) {
  try {
    work();
    return true;
  } catch (const ListError& error) {
    if (error.fault != ListFault::no_room) throw;
    events.growth_refused(error);
    return false;
  }
}
