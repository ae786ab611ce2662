// A unit of work on the list: the lock, then a header that agrees with the
// list. The store decides here, and only here, whether the list needs a
// repair before the unit goes on.
#pragma once

#include <exception>

#include "primelist/header.h"
#include "primelist/list_file.h"

// Takes the lock on `list` and reads the header afresh. When it does not
// agree with the list (a program killed while it extended it, a power cut),
// the list is repaired first (repair.h): damage that cannot be repaired
// throws a ListError. Returns the header the unit starts from; list.end()
// ends the unit (Unit does both for a scope).
Header begin_unit(ListFile& list);

// A unit of work for the time of a scope: begun when made, ended when the
// scope is left, the header a commit left waiting written and the lock
// released. Left by an exception, it ends as the list does on every way out
// (ListFile::end_on_the_way_out), and the exception goes on.
class Unit {
 public:
  explicit Unit(ListFile& list)
      : list_(list), header_(begin_unit(list)), exceptions_(std::uncaught_exceptions()) {}
  // Ending may fail (NN1.txt cannot be written): the failure is thrown, but
  // never while another exception leaves the scope.
  ~Unit() noexcept(false) {
    if (std::uncaught_exceptions() > exceptions_) {
      list_.end_on_the_way_out();
    } else {
      list_.end();
    }
  }
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  // The header of the list under the lock, which the unit's work keeps up
  // to date and commits.
  Header& header() { return header_; }

 private:
  ListFile& list_;
  Header header_;
  int exceptions_;
};
