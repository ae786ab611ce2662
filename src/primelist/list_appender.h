// The appends to liste1.txt: the text of new primes gathered in a fixed
// buffer and written to the end of the file in blocks, with the count of
// those appended and of those that surely reached the file. It knows
// nothing of the header: what a failed write means for NN1.txt is for the
// list file above it to decide.
#pragma once

#include <cstdint>
#include <memory>

#include "primelist/list_disk.h"

class ListAppender {
 public:
  // Appends wait in kPendingBytes.
  static constexpr int64_t kPendingBytes = 1 << 16;
  // The most bytes one prime's text takes, its blank included.
  static constexpr int64_t kAppendRoom = 24;

  // Appends to `fd`, open for appending on `disk`.
  ListAppender(const ListDisk& disk, int fd);

  // Whether the appends are as full as one more prime allows: they are to
  // be written out first.
  bool needs_flush() const { return pending_len_ > kPendingBytes - kAppendRoom; }
  // The end of the appends: primes may be written there, kAppendRoom bytes
  // at most each, as long as the text ends at or before full().
  char* room() { return pending_.get() + pending_len_; }
  const char* full() const { return pending_.get() + kPendingBytes - kAppendRoom; }
  // Counts `count` primes written at room(), `end` being the end of their
  // text and `last` the last of them.
  void appended(const char* end, int64_t count, int64_t last);
  // Whether appends wait to be written.
  bool pending() const { return pending_len_ > 0; }

  // Writes every append to the file. False when a write failed (errno set):
  // the primes whose blank reached the file are then counted as flushed, a
  // number cut off at the end of the file is removed, and nothing waits.
  bool flush();

  // The primes appended since the counts were last forgotten, the last of
  // them, and how many of them (and which last) surely reached the file.
  int64_t appended() const { return appended_; }
  int64_t last_appended() const { return last_appended_; }
  int64_t flushed() const { return flushed_; }
  int64_t last_flushed() const { return last_flushed_; }
  // Starts counting anew (the header now counts what was appended).
  void forget_counts() { appended_ = flushed_ = 0; }

 private:
  void count_what_reached_the_file(int64_t written);

  const ListDisk& disk_;
  int fd_;
  std::unique_ptr<char[]> pending_;
  int64_t pending_len_ = 0;
  int64_t appended_ = 0;
  int64_t last_appended_ = 0;
  int64_t flushed_ = 0;
  int64_t last_flushed_ = 0;
};
