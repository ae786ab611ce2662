// A unit of work on the list: the lock, then a header that agrees with the
// list, the commits of the work's headers, and the way out. The store
// decides here, and only here, whether the list needs a repair before the
// unit goes on.
#pragma once

#include <exception>

#include "primelist/header.h"
#include "primelist/list_file.h"

// A unit of work for the time of a scope. Made, it takes the lock on the
// list, reporting a wait to the list's events when another program holds
// it, and reads the header afresh; when the header does not agree with the
// list (a program killed while it extended it, a power cut), the list is
// repaired first (repair.h), and damage that cannot be repaired throws a
// ListError. When the scope is left, the header a commit left waiting is
// written and the lock released. Left by an exception, it ends as the list
// does on every way out: the appends reach the file, then the header is
// rewritten to count exactly those that reached it, then the lock is
// released; the exception goes on.
class Unit {
 public:
  explicit Unit(ListFile& list)
      : list_(list), header_(begin(list)), exceptions_(std::uncaught_exceptions()) {}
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

  // Flushes the list's appends and makes `header` the one NN1.txt is to
  // hold; the lock stays held. The rewrite of NN1.txt waits for the end of
  // the unit, but for one at least every ListFile::kHeaderRefreshSeconds of
  // long work, so that a program looking at NN1.txt without the lock sees
  // the list grow. Appends alone rewrite it every
  // ListFile::kAppendsCountedSeconds (flushed first, then counted), whatever
  // the operation that makes them.
  void commit(Header header) { list_.commit(header); }
  // Rewrites NN1.txt when a committed header waits and the last rewrite is
  // older than ListFile::kHeaderRefreshSeconds: long work calls it between
  // steps.
  void refresh_header_if_due() { list_.refresh_header_if_due(); }

 private:
  // Takes the lock and reads the header afresh, repairing the list when
  // they disagree; returns the header the unit starts from.
  static Header begin(ListFile& list);

  ListFile& list_;
  Header header_;
  int exceptions_;
};
