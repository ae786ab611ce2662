// The temporary file's calls, whole or failed: a short transfer goes on
// where it stopped, a signal's interruption is retried, and a read that
// finds the end of what was written is a fault of the file.
#include "range/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

[[noreturn]] void failed(int error) { throw ScratchFailure{error}; }

int open_unnamed() {
  const int fd = ::open(".", O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  FILE* file = std::tmpfile();
  if (file == nullptr) failed(errno);
  const int copy = ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0);
  const int error = errno;
  std::fclose(file);
  if (copy < 0) failed(error);
  return copy;
}

// Moves `size` bytes at `offset` with `transfer` (pread or pwrite), going
// on after a short transfer; a transfer of nothing fails with `stalled`.
template <class Transfer, class Bytes>
void whole(Transfer transfer, int fd, Bytes* bytes, size_t size, uint64_t offset, int stalled) {
  while (size > 0) {
    const ssize_t n = transfer(fd, bytes, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failed(n < 0 ? errno : stalled);
    bytes += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
}

}  // namespace

ScratchFile::ScratchFile() : fd_(open_unnamed()) {}

ScratchFile::~ScratchFile() { ::close(fd_); }

void ScratchFile::write(const void* data, size_t size, uint64_t offset) {
  whole(::pwrite, fd_, static_cast<const char*>(data), size, offset, ENOSPC);
}

void ScratchFile::read(void* data, size_t size, uint64_t offset) {
  whole(::pread, fd_, static_cast<char*>(data), size, offset, EIO);
}
