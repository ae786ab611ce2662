// Whether the list header agrees with the list, judged from a few bytes at
// each end of the list however long it is. Start-up asks before it trusts the
// files, and so does every unit of work when it takes the lock: a program
// killed outright leaves primes in the list that the header does not count.
#pragma once

#include <optional>

#include "primelist/header.h"

// The header, when the list begins with "2 3 " (one white space after each)
// and its last number, whole and followed by white space, is the header's
// last prime, with no NUL byte (a power cut's leftover) in the last few
// kilobytes; nullopt when the header is missing or unreadable or they
// disagree. The repair (repair.h) is what makes them agree again.
std::optional<Header> agreeing_header();
