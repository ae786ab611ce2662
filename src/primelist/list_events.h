// What the list store reports of its own work, for whoever shows it: the
// app implements it with the console and the progress line. The store
// itself never writes to the terminal.
#pragma once

#include <cstdint>
#include <optional>

#include "primelist/header.h"
#include "primelist/heal.h"
#include "primelist/list_error.h"

// What a repair of the list files did, when it changed anything.
struct Repair {
  Header kept;                       // the primes the list keeps: NN1.txt now
  std::optional<Header> old_header;  // NN1.txt before, when it could be read
  bool count_only = false;           // only NN1.txt's count was wrong
  Healing healing;                   // numbers rewritten in place, if any
  bool restart = false;              // the list's first bytes "2 3 " written anew
  int64_t crash_tail = 0;            // bytes of what a power cut left, cut off
  int64_t wrong_tail = 0;            // bytes of wrong numbers after the last prime, cut off
  int64_t cut_off = -1;              // a number left incomplete at the end, cut off
  bool blank_added = false;          // a blank added after the last prime
  bool header_rewritten = false;     // NN1.txt rewritten to count `kept`
};

class ListEvents {
 public:
  virtual ~ListEvents() = default;

  // Another program holds the list's lock: this one waits for it.
  virtual void waiting_for_lock() {}
  // A unit of work began on the open list file `fd`, which `header` counts.
  virtual void unit_begun(int /*fd*/, Header /*header*/) {}
  // The list now holds `count` primes, the last one `last`.
  virtual void grew(int64_t /*count*/, int64_t /*last*/) {}
  // The list file `fd` is closed.
  virtual void closed(int /*fd*/) {}
  // A growth with a known end begins, or ends: from the prime `start`
  // towards the prime `target`, or (`by_rank`) from the count `start`
  // towards the count `target`.
  virtual void growth_began(int64_t /*start*/, int64_t /*target*/, bool /*by_rank*/) {}
  virtual void growth_ended() {}
  // A growth with a known end is about to append about `bytes` bytes, for
  // about `seconds` (growth_cost.h).
  virtual void growth_planned(int64_t /*bytes*/, double /*seconds*/) {}
  // A growth was refused for want of room (ListFault::no_room) before a byte
  // was written, and the dialogue asks its question again.
  virtual void growth_refused(const ListError& /*error*/) {}
  // A repair changed the files.
  virtual void repaired(const Repair& /*repair*/) {}
  // Wrong numbers met in the list were rewritten in place (heal.h).
  virtual void healed(const Healing& /*healing*/) {}
  // A list closed while its program ends could not count its appends in
  // NN1.txt; the program goes on ending as it was.
  virtual void unsaved(const ListError& /*error*/) {}
  // A list closed while its program ends failed to save what it appended
  // (a write that failed): that is how the program must end.
  virtual void failed_on_the_way_out(const ListError& /*error*/) {}
};

// Events that nobody is shown: for the store's own passes and for tests.
ListEvents& quiet_events();
