// Appending many primes at a time to liste1.txt, their text ("prime " each)
// written in place in the list's appends (list_file.h), as growth does: the
// same appends as ListFile::append's, with the same checks, flushes and
// counts, without a call per prime.
#pragma once

#include <cstdint>

#include "primelist/list_file.h"

class BulkAppend {
 public:
  explicit BulkAppend(ListFile& list) : list_(list) {}

  // The end of the appends, flushed first when they are as full as append()
  // would flush them. Primes may be written there, ListAppender::kAppendRoom
  // bytes at most each, as long as the text ends at or before full().
  char* room() { return list_.append_room(); }
  const char* full() const { return list_.append_full(); }
  // Counts the `count` primes written at room(): `end` is the end of their
  // text and `last` the last of them.
  void appended(const char* end, int64_t count, int64_t last) { list_.appended(end, count, last); }

 private:
  ListFile& list_;
};
