// The full check: start-up, the lock, one healing pass over the whole list.
#include "primelist/verification.h"

#include "core/number_text.h"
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
  if (verification.healing.rewritten > 0) {
    store.events().repaired(healing_sentence(verification.healing) + ".");
  }
  return verification;
}

std::string verification_report(const Verification& verification) {
  const Header& header = verification.header;
  std::string report = "liste1.txt : " + format_number(header.count) +
                       " nombres premiers, jusqu'a " + format_number(header.last);
  const int64_t rewritten = verification.healing.rewritten;
  if (rewritten == 0) return report + ", tous exacts.";
  if (rewritten == 1) return report + ", dont 1 recalcule et reecrit a sa place.";
  return report + ", dont " + format_number(rewritten) + " recalcules et reecrits a leur place.";
}
