// Repair of what an interrupted computation leaves in the list files: a list
// ahead of its header, a number cut off at the end of the list, a header that
// is behind, ahead, empty or unreadable. Start-up calls it only when the
// header and the list disagree.
#pragma once

#include "primelist/header.h"

class ListFile;

// Reads the list once and keeps its numbers from the start as long as
// each is the prime that follows the one before; cuts off what a crash
// leaves at the end of the file (NUL bytes, digits and white space with no
// sound prime among them, a final number cut short; a few blocks at most),
// or gives a final prime its missing blank, rewrites the header from what is
// kept, reports what was done to the list's events, and returns the header.
// Damage with sound primes after it is healed in place (heal.h) when the list
// up to the last of them is of canonical length and layout, whatever the
// header says, the first bytes included. Damage that can be neither cut nor
// healed throws a ListError naming its offset and the prime that should be
// there, both files left untouched. The caller holds the lock of `list`.
//
// After a kill the header's last prime normally stands at the offset of its
// count: only the numbers after it are then read (the primes up to it are
// trusted as start-up trusts a header that agrees with the list). A list
// exactly as long as a canonical list and not ending with a NUL byte cannot
// hold what a crash leaves: it is healed in place instead, every number
// checked, none cut off.
Header repair_list(ListFile& list);
