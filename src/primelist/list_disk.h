// What the list store asks of the operating system about liste1.txt, NN1.txt
// and the directory that holds them: every system call on the list files
// goes through a ListDisk, which the store's ListStore carries. SystemDisk
// (system_disk.h) makes the real calls; a test may pass one that fails a
// chosen call, reads or writes short, or finds the disk full.
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <string>
#include <vector>

class ListDisk {
 public:
  virtual ~ListDisk() = default;

  // The system calls of the same names, a name taken in the list files'
  // directory: -1 at a failure, with errno set.
  virtual int open(const char* name, int flags, mode_t mode) const = 0;
  virtual int close(int fd) const = 0;
  virtual ssize_t pread(int fd, void* data, size_t size, off_t offset) const = 0;
  virtual ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) const = 0;
  virtual ssize_t write(int fd, const void* data, size_t size) const = 0;
  virtual int flock(int fd, int operation) const = 0;
  virtual int fcntl(int fd, int command, int argument) const = 0;
  virtual int fstat(int fd, struct stat& info) const = 0;
  virtual int stat(const char* name, struct stat& info, bool follow_links) const = 0;
  virtual int fstatvfs(int fd, struct statvfs& info) const = 0;
  virtual int ftruncate(int fd, off_t size) const = 0;
  virtual int rename(const char* from, const char* to) const = 0;
  virtual int unlink(const char* name) const = 0;
  // The limit on the size of a file this process writes (RLIMIT_FSIZE).
  virtual int file_size_limit(rlimit& limit) const = 0;
  // The names in the directory; none when it cannot be read.
  virtual std::vector<std::string> names() const = 0;
};
