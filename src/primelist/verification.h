// The full check of the list on demand (premiers --verifier): every number
// compared with the independent sieve, at the speed of the healing pass, and
// every wrong one healed in a list of canonical layout.
#pragma once

#include "primelist/header.h"
#include "primelist/heal.h"
#include "primelist/list_store.h"

struct Verification {
  Header header;    // the list as it now stands
  Healing healing;  // what was compared and rewritten
};

// Starts up the list files (startup.h), which reads through a list of any
// other layout and checks it whole, then, under the lock, compares every
// number of a list of canonical layout with the independent sieve and heals
// what is wrong, reporting to the store's events. Damage that cannot be
// healed throws a ListError.
Verification verify_list(ListStore& store);
