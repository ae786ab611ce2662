// Healing of a list of canonical layout. There every rank has a known offset
// and a known length, so a number that is wrong (other digits, zero bytes, a
// number out of order, a blank lost) is recomputed by an independent sieve
// and written back in its own place, the bytes around it untouched. Nothing
// is cut off and no prime is lost.
#pragma once

#include <cstdint>

#include "primelist/list_disk.h"

struct Healing {
  int64_t checked = 0;      // numbers compared
  int64_t rewritten = 0;    // numbers written back
  int64_t first_rank = 0;   // rank of the first one written back (0: none)
  int64_t last_rank = 0;    // rank of the last one written back
  int64_t first_prime = 0;  // the prime written back at first_rank
  int64_t last_prime = 0;   // the prime of the last rank compared
  // The number before rank `from` does not stand where a canonical list
  // holds it (white space added or lost before it): the list's layout is
  // not canonical there, and nothing was written.
  bool misplaced = false;
};

// Compares the primes of ranks `from` to `to` (those whose bytes lie inside
// the file) with the independent sieve, and writes back each number whose
// bytes differ. It first checks that the prime of rank `from` - 1 stands at
// its own offset with white space on both sides, so that what it writes
// never joins the number before it. Interruptions are polled between blocks: a healing cut short
// leaves every number either as it was or sound. A failed read or write
// throws a ListError; that of a write says how many numbers were rewritten
// before it and the rank where it stopped. The caller holds the list's
// lock, or knows that no other program can cut the list meanwhile.
Healing heal_list(const ListDisk& disk, int64_t from, int64_t to);

// Whether the prime of rank `rank`, as the independent sieve finds it,
// stands in the list where a canonical list holds it, with white space (or
// the start of the file) before it and white space after it.
bool prime_stands_at_its_offset(const ListDisk& disk, int64_t rank);
