// The list files' open without waiting, whole reads and truncation, over
// the store's disk.
#include "primelist/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "primelist/list_error.h"

namespace list_fs {
namespace {

// Whether `info` is a FIFO, a device or a socket: opening one may wait for
// another program (a FIFO without a writer) or never end its reads.
bool is_special(const struct stat& info) {
  return S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ||
         S_ISSOCK(info.st_mode);
}

[[noreturn]] void refuse_special(const char* name, const struct stat& info) {
  throw ListError{
      .fault = ListFault::not_a_file, .file = name, .value = static_cast<int64_t>(info.st_mode)};
}

// Refuses `name` when it is such a file, looked at without opening it.
void refuse_if_special(const ListDisk& disk, const char* name, bool follow_links) {
  struct stat info;
  if (disk.stat(name, info, follow_links) == 0 && is_special(info)) refuse_special(name, info);
}

}  // namespace

int open(const ListDisk& disk, const char* name, int flags, mode_t mode) {
  if ((flags & O_DIRECTORY) != 0) return disk.open(name, flags, mode);
  refuse_if_special(disk, name, (flags & O_NOFOLLOW) == 0);
  // Opened without waiting, in case it was replaced meanwhile, then looked
  // at through the descriptor itself; it blocks again only once known to be
  // a file or a directory.
  const int fd = disk.open(name, flags | O_NONBLOCK, mode);
  if (fd < 0) {
    const int error = errno;
    if (error == ENXIO) refuse_if_special(disk, name, (flags & O_NOFOLLOW) == 0);
    errno = error;
    return -1;
  }
  struct stat info;
  if (disk.fstat(fd, info) == 0 && is_special(info)) {
    disk.close(fd);
    refuse_special(name, info);
  }
  if ((flags & O_NONBLOCK) == 0) disk.fcntl(fd, F_SETFL, disk.fcntl(fd, F_GETFL, 0) & ~O_NONBLOCK);
  return fd;
}

ssize_t read_at(const ListDisk& disk, int fd, void* data, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t got = disk.pread(fd, static_cast<char*>(data) + done, size - done,
                             offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

bool truncate(const ListDisk& disk, const char* name, off_t size) {
  const int fd = open(disk, name, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = disk.ftruncate(fd, size) == 0;
  disk.close(fd);
  return ok;
}

}  // namespace list_fs
