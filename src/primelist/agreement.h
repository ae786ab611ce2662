// Whether the list header agrees with the list, judged from a few bytes at
// each end of the list however long it is. Start-up asks before it trusts the
// files, and so does every unit of work when it takes the lock: a program
// killed outright leaves primes in the list that the header does not count.
#pragma once

#include <optional>

#include "primelist/header.h"

// The header, when the list begins with 2 and 3 (white space after each)
// and its last number, whole and followed by white space, is the header's
// last prime, with no NUL byte (a power cut's leftover) in the last few
// kilobytes; nullopt when the header is missing or unreadable or they
// disagree. The repair (repair.h) is what makes them agree again.
std::optional<Header> agreeing_header(const ListDisk& disk);

// Whether the list begins as a canonical one ("2", one white space, "3", one
// white space) and holds the header's last prime at
// the offset of its count (rank_offset.h), after a blank and followed by one. In a list of
// canonical layout the primes before it are then the count less one: the header counts them, and a
// repair need only read what follows.
bool last_at_its_offset(const ListDisk& disk, Header header);
// Whether the header counts a list of canonical layout: the list is exactly
// offset(count) + digits(last) + 1 bytes long and holds the header's last
// prime at offset(count). Checks the count in constant time.
bool counts_canonical_list(const ListDisk& disk, Header header);
