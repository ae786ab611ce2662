// The list files' directory and write, behind one seam.
#include "primelist/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace list_fs {
namespace {

int g_directory = AT_FDCWD;
WriteFunction g_write = nullptr;
ReadFunction g_pread = nullptr;
PwriteFunction g_pwrite = nullptr;

}  // namespace

int directory() { return g_directory; }

void set_directory(int fd) { g_directory = fd; }

int open(const char* name, int flags, mode_t mode) {
  return ::openat(g_directory, name, flags, mode);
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
