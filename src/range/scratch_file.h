// An unnamed temporary file for the far sieve's buckets: made with
// O_TMPFILE in the current directory (the list's), or by tmpfile() where
// the file system cannot, it has no name, so it disappears on every way
// out, a kill included. What it holds is read back within the run only.
#pragma once

#include <cstddef>
#include <cstdint>

// The temporary file could not be made, written or read: a fault of the
// range sieve, not of the list, which it never touches.
struct ScratchFailure {
  int error;  // errno
};

class ScratchFile {
 public:
  // A failure throws a ScratchFailure with its errno.
  ScratchFile();
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  void write(const void* data, size_t size, uint64_t offset);
  void read(void* data, size_t size, uint64_t offset);

 private:
  int fd_ = -1;
};
