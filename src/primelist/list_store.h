// What the list files of one run share: where they report their events, and
// the layout start-up found the list in. Each list file takes both when it
// is opened; nothing about the list is held program-wide.
#pragma once

#include "primelist/list_events.h"

class ListStore {
 public:
  explicit ListStore(ListEvents& events = quiet_events()) : events_(&events) {}

  ListEvents& events() const { return *events_; }

  // Whether start-up found the list in its canonical layout (one blank
  // after each prime, rank_offset.h): its readers then find ranks by offset
  // and heal a wrong number in place. A list with other white space between
  // its primes is read from its start instead, and damage in it ends the
  // program. Off until start-up says so.
  bool canonical() const { return canonical_; }
  void set_canonical(bool canonical) { canonical_ = canonical; }

 private:
  ListEvents* events_;
  bool canonical_ = false;
};
