// The system's calls on the list files, relative to their directory: the
// only place where the list store calls the system about them.
#include "primelist/system_disk.h"

#include <dirent.h>
#include <sys/file.h>
#include <unistd.h>

// Nearly every method makes one system call and hands back its result untouched, so a failure
// shows as -1 with errno set, and a short read or write is left to the caller. Calls that take a
// name resolve it against directory_; those that take a descriptor do not use it. Only names()
// loops and owns a descriptor of its own.
int SystemDisk::open(const char* name, int flags, mode_t mode) const {
  return ::openat(directory_, name, flags, mode);
}

int SystemDisk::close(int fd) const { return ::close(fd); }

ssize_t SystemDisk::pread(int fd, void* data, size_t size, off_t offset) const {
  return ::pread(fd, data, size, offset);
}

ssize_t SystemDisk::pwrite(int fd, const void* data, size_t size, off_t offset) const {
  return ::pwrite(fd, data, size, offset);
}

ssize_t SystemDisk::write(int fd, const void* data, size_t size) const {
  return ::write(fd, data, size);
}

int SystemDisk::flock(int fd, int operation) const { return ::flock(fd, operation); }

int SystemDisk::fcntl(int fd, int command, int argument) const {
  return ::fcntl(fd, command, argument);
}

int SystemDisk::fstat(int fd, struct stat& info) const { return ::fstat(fd, &info); }

// Without follow_links, a symbolic link is described itself, not its target.
int SystemDisk::stat(const char* name, struct stat& info, bool follow_links) const {
  return ::fstatat(directory_, name, &info, follow_links ? 0 : AT_SYMLINK_NOFOLLOW);
}

int SystemDisk::fstatvfs(int fd, struct statvfs& info) const { return ::fstatvfs(fd, &info); }

int SystemDisk::ftruncate(int fd, off_t size) const { return ::ftruncate(fd, size); }

// An existing `to` is replaced in one step, so other programs find either the old file or the new
// one.
int SystemDisk::rename(const char* from, const char* to) const {
  return ::renameat(directory_, from, directory_, to);
}

int SystemDisk::unlink(const char* name) const { return ::unlinkat(directory_, name, 0); }

int SystemDisk::file_size_limit(rlimit& limit) const { return ::getrlimit(RLIMIT_FSIZE, &limit); }

std::vector<std::string> SystemDisk::names() const {
  std::vector<std::string> names;
  // Opened afresh because closedir closes the descriptor it reads from, which must not be
  // directory_.
  const int fd = ::openat(directory_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
  if (dir == nullptr) {
    // A failed fdopendir leaves fd with its caller.
    if (fd >= 0) ::close(fd);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  return names;
}

const ListDisk& system_disk() {
  static const SystemDisk disk;
  return disk;
}
