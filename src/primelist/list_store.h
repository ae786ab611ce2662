// What the list files of one run share: the disk they are on (list_disk.h),
// where they report their events, the clock that times their header's
// rewrites, and the layout start-up found the list in. Each list file takes
// them when it is opened; nothing about the list is held program-wide.
#pragma once

#include "core/clock.h"
#include "primelist/list_disk.h"
#include "primelist/list_events.h"
#include "primelist/system_disk.h"

class ListStore {
 public:
  explicit ListStore(ListEvents& events = quiet_events(), const ListDisk& disk = system_disk(),
                     const Clock& clock = system_clock())
      : events_(&events), disk_(&disk), clock_(&clock) {}

  ListEvents& events() const { return *events_; }
  // Every system call on the list files goes through it.
  const ListDisk& disk() const { return *disk_; }
  // The rewrites of NN1.txt that long work spaces out are timed by it.
  const Clock& clock() const { return *clock_; }

  // Whether start-up found the list in its canonical layout (one blank
  // after each prime, rank_offset.h): its readers then find ranks by offset
  // and heal a wrong number in place. A list with other white space between
  // its primes is read from its start instead, and damage in it ends the
  // program. Off until start-up says so.
  bool canonical() const { return canonical_; }
  void set_canonical(bool canonical) { canonical_ = canonical; }

 private:
  ListEvents* events_;
  const ListDisk* disk_;
  const Clock* clock_;
  bool canonical_ = false;
};
