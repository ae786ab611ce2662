// The real ListDisk: the system's calls, relative to one directory. The
// program's is the current directory (system_disk()); a test gives the
// descriptor of a temporary one, so that the process's directory never
// changes.
#pragma once

#include <fcntl.h>

#include "primelist/list_disk.h"

class SystemDisk : public ListDisk {
 public:
  // The list files in the directory open on `directory`, which the caller
  // keeps open; AT_FDCWD: the current directory.
  explicit SystemDisk(int directory = AT_FDCWD) : directory_(directory) {}

  int directory() const { return directory_; }

  int open(const char* name, int flags, mode_t mode) const override;
  int close(int fd) const override;
  ssize_t pread(int fd, void* data, size_t size, off_t offset) const override;
  ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) const override;
  ssize_t write(int fd, const void* data, size_t size) const override;
  int flock(int fd, int operation) const override;
  int fcntl(int fd, int command, int argument) const override;
  int fstat(int fd, struct stat& info) const override;
  int stat(const char* name, struct stat& info, bool follow_links) const override;
  int fstatvfs(int fd, struct statvfs& info) const override;
  int ftruncate(int fd, off_t size) const override;
  int rename(const char* from, const char* to) const override;
  int unlink(const char* name) const override;
  int file_size_limit(rlimit& limit) const override;
  std::vector<std::string> names() const override;

 private:
  int directory_;
};

// The program's disk: the real calls in the current directory.
const ListDisk& system_disk();
