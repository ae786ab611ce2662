// A disk for the failure paths of the list store, in process: the real
// calls in a ScopedTempDir, with the fault a test chooses. A call of one
// kind fails from its nth time on, the list's appends find little room left
// (cut short, then ENOSPC, and statvfs says as much), a file-size limit is
// set, reads past an offset fail or find the file's end there, writes come
// out short, or the file system tells no size. No strace, no ulimit, no
// sleep: the fault is where the test puts it.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>

#include "primelist/list_store.h"
#include "primelist/system_disk.h"
#include "temp_dir.h"

class FaultyDisk : public SystemDisk {
 public:
  enum class Call { open, close, pread, pwrite, write, flock, fstatvfs, ftruncate, rename, unlink };

  explicit FaultyDisk(const ScopedTempDir& dir) : SystemDisk(dir.fd()), directory_(dir.path()) {}

  // The directory of the list files.
  const std::filesystem::path& directory() const { return directory_; }

  // `times` calls of `call` fail with `error`, from its `nth` (1: the first).
  // The faults given for one call add up, each over its own calls.
  void fail(Call call, int64_t nth, int error, int64_t times = INT64_MAX) {
    faults_.insert({call, {nth, error, times}});
  }
  // `times` calls of `call` (pwrite or write), from its `nth`, put at most
  // `bytes` bytes; 0: they return 0, errno cleared, as a full device may.
  void cut_short(Call call, int64_t nth, size_t bytes, int64_t times = INT64_MAX) {
    faults_.insert({call, {nth, 0, times, bytes}});
  }
  // `times` calls of pwrite, from its `nth`, say that they wrote every byte
  // and write none, as a disk that loses what its cache held.
  void lose_pwrites(int64_t nth, int64_t times = INT64_MAX) {
    faults_.insert({Call::pwrite, {nth, 0, times, SIZE_MAX, true}});
  }
  // The list's appends (write) may put `bytes` more bytes on the disk: a
  // write is cut short at the room left, and fails with ENOSPC once none is.
  void leave_room(int64_t bytes) { room_ = bytes; }
  // The file-size limit (RLIMIT_FSIZE) is `bytes`; the writes do not enforce it.
  void limit_file_size(int64_t bytes) { file_size_limit_ = bytes; }
  // Reads that reach past byte `offset` fail with EIO.
  void fail_reads_past(int64_t offset) { reads_fail_past_ = offset; }
  // Reads find the end of either file at byte `offset`, as after another
  // program cut it there: a read across it comes out short, the bytes that
  // lay past it left in the buffer, for a reader that uses more than it
  // was given to find.
  void end_reads_at(int64_t offset) { reads_end_at_ = offset; }
  // statvfs tells no size (f_blocks 0, no block free), as some network,
  // FUSE or proc-like file systems do.
  void tell_no_size() { sizeless_ = true; }
  // Looks before each open, with the name opened (another program may
  // replace the file there).
  std::function<void(const char* name)> before_open;
  // Looks before each write of the list's appends (at both files, the lock).
  std::function<void()> before_write;
  // Sees each read of either file, before it is made or fails.
  std::function<void(size_t size, off_t offset)> before_read;

  // The store of the list files on this disk.
  ListStore store(ListEvents& events = quiet_events()) const { return ListStore(events, *this); }

  int open(const char* name, int flags, mode_t mode) const override {
    if (before_open) before_open(name);
    return fails(Call::open) ? -1 : SystemDisk::open(name, flags, mode);
  }
  int close(int fd) const override {
    const int closed = SystemDisk::close(fd);  // the descriptor goes even when close fails
    return fails(Call::close) ? -1 : closed;
  }
  ssize_t pread(int fd, void* data, size_t size, off_t offset) const override {
    if (before_read) before_read(size, offset);
    if (fails(Call::pread)) return -1;
    if (offset + static_cast<off_t>(size) > reads_fail_past_) return failure(EIO);
    const ssize_t got = SystemDisk::pread(fd, data, size, offset);
    return std::min<ssize_t>(got, std::max<int64_t>(reads_end_at_ - offset, 0));
  }
  ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) const override {
    if (fails(Call::pwrite)) return -1;
    if (const Fault* fault = met(Call::pwrite); fault != nullptr && fault->lost) return size;
    if ((size = allowed(Call::pwrite, size)) == 0) return 0;
    return SystemDisk::pwrite(fd, data, size, offset);
  }
  ssize_t write(int fd, const void* data, size_t size) const override {
    if (before_write) before_write();
    if (fails(Call::write)) return -1;
    if ((size = allowed(Call::write, size)) == 0) return 0;
    if (room_ == 0) return failure(ENOSPC);
    const ssize_t written = SystemDisk::write(fd, data,
                                              std::min<size_t>(size, static_cast<size_t>(room_)));
    if (written > 0 && room_ != kRoomy) room_ -= written;
    return written;
  }
  int flock(int fd, int operation) const override {
    return fails(Call::flock) ? -1 : SystemDisk::flock(fd, operation);
  }
  int fstatvfs(int fd, struct statvfs& info) const override {
    if (fails(Call::fstatvfs) || SystemDisk::fstatvfs(fd, info) != 0) return -1;
    if (room_ != kRoomy) info.f_bavail = static_cast<fsblkcnt_t>(room_) / info.f_frsize;
    if (sizeless_) info.f_blocks = info.f_bfree = info.f_bavail = 0;
    return 0;
  }
  int file_size_limit(rlimit& limit) const override {
    if (SystemDisk::file_size_limit(limit) != 0) return -1;
    if (file_size_limit_ >= 0) limit.rlim_cur = static_cast<rlim_t>(file_size_limit_);
    return 0;
  }
  int ftruncate(int fd, off_t size) const override {
    return fails(Call::ftruncate) ? -1 : SystemDisk::ftruncate(fd, size);
  }
  int rename(const char* from, const char* to) const override {
    return fails(Call::rename) ? -1 : SystemDisk::rename(from, to);
  }
  int unlink(const char* name) const override {
    return fails(Call::unlink) ? -1 : SystemDisk::unlink(name);
  }

  // How many calls of `call` were made.
  int64_t calls(Call call) const { return calls_[call]; }

 private:
  struct Fault {
    int64_t nth;
    int error;  // 0: the call is cut short
    int64_t times;
    size_t at_most = SIZE_MAX;  // the bytes a call cut short puts
    bool lost = false;          // the call says it wrote all, and writes nothing
  };
  static constexpr int64_t kRoomy = INT64_MAX;

  static int failure(int error) {
    errno = error;
    return -1;
  }
  // The fault that the last call of `call` met, or nullptr.
  const Fault* met(Call call) const {
    const int64_t made = calls_[call];
    const auto [first, end] = faults_.equal_range(call);
    for (auto fault = first; fault != end; ++fault) {
      if (made >= fault->second.nth && made - fault->second.nth < fault->second.times) {
        return &fault->second;
      }
    }
    return nullptr;
  }
  // Counts the call; true, errno set, when it is one to fail.
  bool fails(Call call) const {
    ++calls_[call];
    const Fault* fault = met(call);
    if (fault == nullptr || fault->error == 0) return false;
    errno = fault->error;
    return true;
  }
  // The bytes of `size` that the call just counted puts; errno cleared at 0.
  size_t allowed(Call call, size_t size) const {
    const Fault* fault = met(call);
    if (fault == nullptr || fault->error != 0) return size;
    size = std::min(size, fault->at_most);
    if (size == 0) errno = 0;
    return size;
  }

  std::filesystem::path directory_;
  std::multimap<Call, Fault> faults_;
  mutable std::map<Call, int64_t> calls_;
  mutable int64_t room_ = kRoomy;
  int64_t file_size_limit_ = -1;  // -1: the process's own
  int64_t reads_fail_past_ = INT64_MAX;
  int64_t reads_end_at_ = INT64_MAX;
  bool sizeless_ = false;
};
