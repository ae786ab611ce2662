// An unnamed temporary file for the far sieve's buckets: made with
// O_TMPFILE in the current directory (the list's), or by tmpfile() where
// the file system cannot, it has no name, so it disappears on every way
// out, a kill included. What it holds is read back within the run only.
#pragma once

#include <cstddef>
#include <cstdint>

class ScratchFile {
 public:
  // A failure throws a ListError (scratch_failed) with its errno.
  ScratchFile();
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  void write(const void* data, size_t size, uint64_t offset);
  void read(void* data, size_t size, uint64_t offset);

 private:
  int fd_ = -1;
};
