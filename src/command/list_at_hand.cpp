// A list is at hand when its header's last prime stands at its count's
// offset in a canonical list: then the counted primes are read by offset,
// without the lock and without a repair.
#include "command/list_at_hand.h"

#include <optional>

#include "primelist/agreement.h"

ListAtHand list_at_hand(const ListStore& store) {
  ListAtHand hand{ListStore(store.events(), store.disk(), store.clock()), Header{}};
  const std::optional<Header> header = read_header(store.disk());
  if (header && last_at_its_offset(store.disk(), *header)) {
    hand.store.set_canonical(true);
    hand.counted = *header;
  }
  return hand;
}
