// A scoped temporary directory for the list files of one test. In-process
// code finds the files there through the store it is given (store(), whose
// disk makes its calls in the directory); runs of the real binary are given
// its path. The process's current directory is never changed, nor used: the
// file helpers take a full path.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "primelist/list_events.h"
#include "primelist/list_store.h"
#include "primelist/system_disk.h"

// The descriptor of a file to read or write, named by its full path: a
// relative name would be taken in the current directory, which tests never
// use.
inline int open_for_test(const std::filesystem::path& path, int flags) {
  if (path.is_relative()) {
    throw std::logic_error("a file of a test needs its ScopedTempDir's path: " + path.string());
  }
  return ::open(path.c_str(), flags | O_CLOEXEC, 0666);
}

inline void write_file(const std::filesystem::path& path, const std::string& content) {
  int fd = open_for_test(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) throw std::runtime_error("cannot write " + path.string());
  for (size_t done = 0; done < content.size();) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

// The file's bytes; nullopt when it cannot be read (absent).
// A FIFO in place of the file reads as empty instead of blocking the test.
inline std::optional<std::string> read_file(const std::filesystem::path& path) {
  int fd = open_for_test(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[1 << 16];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

class ScopedTempDir {
 public:
  ScopedTempDir()
      : path_(make()), fd_(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), disk_(fd_) {
    if (fd_ < 0) throw std::runtime_error("the temporary directory cannot be opened");
  }
  ~ScopedTempDir() {
    ::close(fd_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The directory's descriptor.
  int fd() const { return fd_; }
  // The path of `name` in the directory.
  std::filesystem::path file(const std::string& name) const { return path_ / name; }
  void write(const std::string& name, const std::string& content) const {
    write_file(file(name), content);
  }
  std::optional<std::string> read(const std::string& name) const { return read_file(file(name)); }

  // The real disk, in this directory.
  const ListDisk& disk() const { return disk_; }
  // A store of the list files in this directory, reporting to `events`.
  ListStore store(ListEvents& events = quiet_events()) const { return ListStore(events, disk_); }

 private:
  static std::filesystem::path make() {
    char pattern[] = "/tmp/premiers-test-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }

  std::filesystem::path path_;
  int fd_ = -1;
  SystemDisk disk_;
};
