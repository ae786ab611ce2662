// Reading and rewriting of the list header NN1.txt: a unique temporary file
// renamed over it, or an overwrite in place when no temporary can be made.
#include "primelist/header.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/number_text.h"
#include "primelist/file_error.h"
#include "primelist/file_system.h"

namespace {

// Writes all of `text` at offset 0; false at an error (errno set).
bool write_at_start(const ListDisk& disk, int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t got = disk.pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

// Six letters or digits that no other program is likely to pick at once;
// without random bytes, the clock and the number of the `attempt` make them.
std::string unique_suffix(int attempt) {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char noise[6];
  if (::getrandom(noise, sizeof noise, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof noise)) {
    timespec t;
    ::clock_gettime(CLOCK_REALTIME, &t);
    uint64_t mix = static_cast<uint64_t>(t.tv_nsec) ^ (static_cast<uint64_t>(::getpid()) << 20) ^
                   (static_cast<uint64_t>(attempt + 1) * 0x9E3779B97F4A7C15u);
    for (unsigned char& c : noise) c = static_cast<unsigned char>(mix >>= 8);
  }
  std::string suffix = "-";
  for (unsigned char c : noise) suffix += kAlphabet[c % (sizeof kAlphabet - 1)];
  return suffix;
}

// Creates a new temporary header, never through a link; -1 at a failure.
int create_temporary(const ListDisk& disk, std::string& path) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    path = std::string(kTemporaryPrefix) + unique_suffix(attempt);
    int fd = list_fs::open(disk, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The atomic way: a temporary file renamed over NN1.txt.
int replace_header(const ListDisk& disk, std::string_view text) {
  std::string path;
  int fd = create_temporary(disk, path);
  if (fd < 0) return errno;
  bool ok = write_at_start(disk, fd, text);
  int error = ok ? 0 : errno;
  if (disk.close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && disk.rename(path.c_str(), kHeaderPath) == 0) return 0;
  if (ok) error = errno;
  disk.unlink(path.c_str());
  return error;
}

// NN1.txt opened for writing in place, when it is a regular file and not a
// link; -1 otherwise (errno set).
int open_in_place(const ListDisk& disk) {
  int fd = list_fs::open(disk, kHeaderPath, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  if (disk.fstat(fd, info) != 0 || !S_ISREG(info.st_mode)) {
    disk.close(fd);
    errno = EISDIR;
    return -1;
  }
  return fd;
}

// The fallback: the new text over the old one, then the old one's excess
// cut off. The count only grows, so the cut is rarely needed.
int overwrite_header(const ListDisk& disk, std::string_view text) {
  int fd = open_in_place(disk);
  if (fd < 0) return errno;
  bool ok = write_at_start(disk, fd, text) &&
            disk.ftruncate(fd, static_cast<off_t>(text.size())) == 0;
  int error = ok ? 0 : errno;
  if (disk.close(fd) != 0 && ok) error = errno;
  return error;
}

bool is_directory(const ListDisk& disk, const char* path) {
  struct stat info;
  return disk.stat(path, info, false) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::optional<Header> parse_header(std::string_view text) {
  size_t pos = 0;
  Header header;
  if (!parse_number(text, pos, header.count) || !parse_number(text, pos, header.last)) {
    return std::nullopt;
  }
  skip_space(text, pos);
  if (pos != text.size() || header.count < 1 || header.last < 1) return std::nullopt;
  return header;
}

std::optional<Header> read_header(const ListDisk& disk) {
  int fd = list_fs::open(disk, kHeaderPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return std::nullopt;
  if (fd < 0) read_failed(kHeaderPath, errno);
  // A sound header is two numbers of at most 19 digits; anything much longer
  // is garbage and need not be read whole. Something that is not a file
  // (a pipe, a directory) reads as garbage too.
  char buf[256];
  const ssize_t len = list_fs::read_at(disk, fd, buf, sizeof buf, 0);
  const int error = errno;
  disk.close(fd);
  if (len < 0 && error != EAGAIN && error != ESPIPE && error != EISDIR) {
    read_failed(kHeaderPath, error);
  }
  if (len < 0) return std::nullopt;
  if (len == static_cast<ssize_t>(sizeof buf)) return std::nullopt;
  return parse_header(std::string_view(buf, static_cast<size_t>(len)));
}

int write_header(const ListDisk& disk, Header header) {
  std::string text = format_number(header.count) + ' ' + format_number(header.last);
  // A directory named NN1.txt fails both ways (rename, open in place) with
  // EISDIR; no look at it beforehand is needed on this path of every commit.
  int error = replace_header(disk, text);
  if (error == 0) return 0;
  return overwrite_header(disk, text) == 0 ? 0 : error;
}

int header_write_check(const ListDisk& disk) {
  if (is_directory(disk, kHeaderPath)) return EISDIR;
  int fd = open_in_place(disk);
  if (fd >= 0) {
    disk.close(fd);
    return 0;
  }
  std::string path;
  fd = create_temporary(disk, path);
  if (fd < 0) return errno;
  disk.close(fd);
  disk.unlink(path.c_str());
  return 0;
}

void remove_leftover_temporaries(const ListDisk& disk) {
  for (const std::string& name : disk.names()) {
    bool ours = name == kTemporaryPrefix ||
                (name.size() == kTemporaryPrefix.size() + 7 && name.starts_with(kTemporaryPrefix) &&
                 name[kTemporaryPrefix.size()] == '-');
    // unlink removes a link itself, never what it points to.
    if (ours) disk.unlink(name.c_str());
  }
}
