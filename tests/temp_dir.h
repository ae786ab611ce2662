// A scoped temporary directory for the list files of one test. In-process
// code finds the files there through the list files' directory seam
// (list_fs::set_directory); runs of the real binary are given its path. The
// process's current directory is never changed, nor used: the file helpers
// take a relative name in the innermost temporary directory.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "primelist/file_system.h"

// The descriptor of a file to read or write: a relative name is taken in the
// list files' directory (the innermost ScopedTempDir), never in the current
// directory.
inline int open_for_test(const std::filesystem::path& path, int flags) {
  if (path.is_relative() && list_fs::directory() == AT_FDCWD) {
    throw std::logic_error("a relative name needs a ScopedTempDir: " + path.string());
  }
  return ::openat(list_fs::directory(), path.c_str(), flags | O_CLOEXEC, 0666);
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
inline std::optional<std::string> read_file(const std::filesystem::path& path) {
  int fd = open_for_test(path, O_RDONLY);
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
  ScopedTempDir() {
    char pattern[] = "/tmp/premiers-test-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fd_ = ::open(pattern, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("the temporary directory cannot be opened");
    previous_ = list_fs::directory();
    list_fs::set_directory(fd_);
  }
  ~ScopedTempDir() {
    list_fs::set_directory(previous_);
    ::close(fd_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` in the directory.
  std::filesystem::path file(const std::string& name) const { return path_ / name; }
  void write(const std::string& name, const std::string& content) const {
    write_file(file(name), content);
  }
  std::optional<std::string> read(const std::string& name) const { return read_file(file(name)); }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  int previous_ = AT_FDCWD;  // the list files' directory before this one
};
