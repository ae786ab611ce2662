// The full check: start-up, the lock, one healing pass over the whole list.
#include "primelist/verification.h"

#include "primelist/list_file.h"
#include "primelist/rank_offset.h"
#include "primelist/startup.h"
#include "primelist/unit.h"

Verification verify_list(ListStore& store) {
  Verification verification{prepare_list_files(store), {}};
  if (!store.canonical()) {
    // Start-up read such a list through and checked every number.
    verification.healing.checked = verification.header.count;
    return verification;
  }
  {
    ListFile list(ListFile::Mode::read_append, store);
    Unit unit(list);
    verification.header = unit.header();
    verification.healing = heal_list(1, verification.header.count);
  }
  if (verification.healing.rewritten > 0) store.events().healed(verification.healing);
  return verification;
}
