// Repair of what an interrupted computation leaves in the list files: a list
// ahead of its header, a number cut off at the end of the list, a header that
// is behind, ahead, empty or unreadable. Start-up calls it only when the
// header and the list disagree.
#pragma once

#include "primelist/header.h"

class ListFile;

// Reads the list once and keeps its numbers from the start as long as
// each is the prime that follows the one before; cuts off a final number
// that is not (or gives a final prime its missing blank), rewrites the header
// from what is kept, reports what was done to the list's events, and returns
// the header. Damage that an interruption cannot explain throws a ListError,
// both files left untouched. The caller holds the lock of `list`.
//
// After a kill the header's last prime normally stands at the offset of its
// count: only the numbers after it are then read (the primes up to it are
// trusted as start-up trusts a header that agrees with the list). A list
// exactly as long as the canonical list of its header's count cannot hold
// what a crash leaves: it is healed in place instead (heal.h), every number
// checked, none cut off.
Header repair_list(ListFile& list);
