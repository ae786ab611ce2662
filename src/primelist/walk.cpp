// The walk over the list by rank, and its header bookkeeping.
#include "primelist/walk.h"

#include "core/signals.h"
#include "primelist/checked_reading.h"
#include "primelist/list_error.h"
#include "primelist/list_file.h"
#include "primelist/suivant.h"
#include "primelist/unit.h"

Walk::Walk(ListFile& list, Header header)
    : list_(list), header_(header), np1_(header.count), cursor_(header.last) {
  list_.seek(0);
}

int64_t Walk::next() {
  signals::poll();
  ++k_;
  if (k_ <= 2) {
    cursor_ = k_ == 1 ? 2 : 3;
  } else if (k_ <= header_.count) {
    // Every prime read is checked, 2 and 3 included, which also passes
    // whatever white space stands around them.
    if (k_ == 3) {
      CheckedReading(list_).next_listed_prime(1);
      CheckedReading(list_).next_listed_prime(2);
    }
    cursor_ = CheckedReading(list_).next_listed_prime(k_);
  } else {
    if (k_ == header_.count + 1 && cursor_ != header_.last) {
      throw ListError{.fault = ListFault::last_prime_missing};
    }
    suivant(list_, cursor_, np1_);
  }
  return cursor_;
}

Header Walk::end(Unit& unit) {
  if (np1_ > header_.count) {
    header_ = {np1_, cursor_};
    unit.commit(header_);
  }
  return header_;
}
