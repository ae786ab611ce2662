// The exclusive lock on liste1.txt taken outside a unit of work: start-up
// holds it while it creates or repairs the files, before any unit can
// begin (a unit takes it itself, unit.h). It is the list's own lock: the
// list releases it when it closes, once its appends are saved.
#pragma once

#include "primelist/list_file.h"

class ListLock {
 public:
  explicit ListLock(ListFile& list) : list_(list) {}

  // Takes the lock, reporting a wait to the list's events when another
  // program holds it. A lock the system refuses (ENOLCK...) throws the
  // ListError lock_refused (file_error.h).
  void take() { list_.lock(); }
  // Takes the lock when no other program holds it; false, without waiting
  // or reporting, when one does. A lock the system refuses throws, as above.
  bool try_take() { return list_.try_lock(); }

 private:
  ListFile& list_;
};
