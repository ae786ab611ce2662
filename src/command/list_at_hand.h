// The list a command reads without growing it: the primes that NN1.txt
// counts, when the list is in its canonical layout and holds the header's
// last prime where its count puts it. They are read without the lock, so
// that another program may go on growing the list meanwhile. No list (the
// files missing, disagreeing, or of another layout) is a list of no prime:
// the command then answers from what needs no list. Nothing is created,
// repaired or written.
#pragma once

#include "primelist/header.h"
#include "primelist/list_store.h"

struct ListAtHand {
  ListStore store;  // the store, its list read in the canonical layout
  Header counted;   // the primes that may be read; {0, 0} without a list

  // Whether `rank` or `value` lies among the counted primes.
  bool holds_rank(int64_t rank) const { return rank <= counted.count; }
  bool holds_value(int64_t value) const { return value <= counted.last; }
};

ListAtHand list_at_hand(const ListStore& store);
