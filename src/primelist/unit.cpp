// The start of a unit of work: lock, agreement, and the repair when they
// disagree.
#include "primelist/unit.h"

#include <optional>

#include "primelist/agreement.h"
#include "primelist/repair.h"

Header Unit::begin(ListFile& list) {
  list.lock();
  // A program killed outright while it extended the list leaves primes that
  // the header does not count: they are counted now, or this program would
  // append them a second time.
  std::optional<Header> header = agreeing_header(list.disk());
  if (!header) {
    header = repair_list(list);
    list.forget_reading();
  }
  list.start_unit(*header);
  return *header;
}
