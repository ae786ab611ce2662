#include "command/list_at_hand.h"

#include <optional>

#include "primelist/agreement.h"

ListAtHand list_at_hand(const ListStore& store) {
  ListAtHand hand{ListStore(store.events()), Header{}};
  const std::optional<Header> header = read_header();
  if (header && last_at_its_offset(*header)) {
    hand.store.set_canonical(true);
    hand.counted = *header;
  }
  return hand;
}
