// The list files' directory and write, behind one seam.
#include "primelist/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "primelist/list_error.h"

namespace list_fs {
namespace {

int g_directory = AT_FDCWD;
WriteFunction g_write = nullptr;
ReadFunction g_pread = nullptr;
PwriteFunction g_pwrite = nullptr;

}  // namespace

int directory() { return g_directory; }

void set_directory(int fd) { g_directory = fd; }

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
void refuse_if_special(const char* name, bool follow_links) {
  struct stat info;
  if (stat(name, info, follow_links) && is_special(info)) refuse_special(name, info);
}

}  // namespace

int open(const char* name, int flags, mode_t mode) {
  if ((flags & O_DIRECTORY) != 0) return ::openat(g_directory, name, flags, mode);
  refuse_if_special(name, (flags & O_NOFOLLOW) == 0);
  // Opened without waiting, in case it was replaced meanwhile, then looked
  // at through the descriptor itself; it blocks again only once known to be
  // a file or a directory.
  const int fd = ::openat(g_directory, name, flags | O_NONBLOCK, mode);
  if (fd < 0) {
    const int error = errno;
    if (error == ENXIO) refuse_if_special(name, (flags & O_NOFOLLOW) == 0);
    errno = error;
    return -1;
  }
  struct stat info;
  if (::fstat(fd, &info) == 0 && is_special(info)) {
    ::close(fd);
    refuse_special(name, info);
  }
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool stat(const char* name, struct stat& info, bool follow_links) {
  return ::fstatat(g_directory, name, &info, follow_links ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

bool rename(const char* from, const char* to) {
  return ::renameat(g_directory, from, g_directory, to) == 0;
}

bool unlink(const char* name) { return ::unlinkat(g_directory, name, 0) == 0; }

bool truncate(const char* name, off_t size) {
  int fd = open(name, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::ftruncate(fd, size) == 0;
  ::close(fd);
  return ok;
}

ssize_t write(int fd, const void* data, size_t size) {
  return g_write != nullptr ? g_write(fd, data, size) : ::write(fd, data, size);
}

void set_write(WriteFunction write) { g_write = write; }

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  return g_pwrite != nullptr ? g_pwrite(fd, data, size, offset) : ::pwrite(fd, data, size, offset);
}

void set_pwrite(PwriteFunction write) { g_pwrite = write; }

ssize_t pread(int fd, void* data, size_t size, off_t offset) {
  return g_pread != nullptr ? g_pread(fd, data, size, offset) : ::pread(fd, data, size, offset);
}

void set_pread(ReadFunction read) { g_pread = read; }

ssize_t read_at(int fd, void* data, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t got = pread(fd, static_cast<char*>(data) + done, size - done,
                        offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace list_fs
