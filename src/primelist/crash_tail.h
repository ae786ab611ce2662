// What a crash leaves at the end of the list, told from damage by the bytes
// themselves: the repair's passes over the list as it is on disk, each
// reading it a chunk at a time (interruptions polled between chunks) and
// never changing it.
#pragma once

#include <cstdint>
#include <string_view>

#include "primelist/list_disk.h"

// liste1.txt opened for reading its bytes as they are; a failure to open or
// read it is a failed read (file_error.h).
class RawList {
 public:
  explicit RawList(const ListDisk& disk);
  ~RawList();
  RawList(const RawList&) = delete;
  RawList& operator=(const RawList&) = delete;

  // Up to `size` bytes at `offset`, fewer only at the end of the file.
  std::string_view read(char* buf, int64_t size, int64_t offset) const;

 private:
  const ListDisk& disk_;
  int fd_;
};

// Whether the bytes [from, to) of the list hold a NUL byte.
bool holds_nul(const ListDisk& disk, int64_t from, int64_t to);

// Where the sound text of the list ends: just past the white space after
// its last whole number at or after `from` that is a prime above `floor`,
// or `from` when there is none. Read backwards from the end of the file, so
// that the cost is that of what lies after that number. After damage, no
// sound prime beyond it means that the damage runs to the end of the file.
int64_t sound_text_end(const ListDisk& disk, int64_t from, int64_t size, int64_t floor);

// Where what a crash leaves at the end of the list begins: the first byte
// from `from` on that is neither a digit nor white space, or the end. Only
// NUL bytes, digits and white space may follow it: anything else throws the
// ListError of damage at its offset, where `expected` should stand.
int64_t crash_tail_start(const ListDisk& disk, int64_t from, int64_t size, int64_t expected);

// How many bytes of [from, size) are not NUL bytes.
int64_t bytes_not_nul(const ListDisk& disk, int64_t from, int64_t size);
