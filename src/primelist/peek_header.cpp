// Reading the header without the lock, with the unit of work as the fallback.
#include "primelist/peek_header.h"

#include <optional>

#include "primelist/unit.h"

Header peek_header(ListFile& list) {
  if (std::optional<Header> header = read_header(list.disk())) return *header;
  Unit unit(list);
  return unit.header();
}
