// The cheap agreement check of the list files: the first four bytes and the
// last few kilobytes of the list against the header, so that start-up and
// every unit of work can trust a long list without reading it through.
#include "primelist/agreement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "core/number_text.h"
#include "primelist/file_error.h"
#include "primelist/file_system.h"
#include "primelist/rank_offset.h"

namespace {

// The last number of a sound list lies in its last few bytes; a tail longer
// than this that holds no whole number is left to the repair to judge.
constexpr size_t kTailBytes = 4096;

// Reads up to `size` bytes at `offset`; the text read, short only at the end
// of the file. A failed read throws a ListError (file_error.h).
std::string_view read_at(const ListDisk& disk, int fd, char* buf, size_t size, off_t offset) {
  ssize_t got = list_fs::read_at(disk, fd, buf, size, offset);
  if (got < 0) read_failed(kListPath, errno);
  return std::string_view(buf, static_cast<size_t>(got));
}

// The list opened for reading; -1 when it is missing. Any other failure ends
// the program: a list that cannot be read is not a list that disagrees.
int open_list(const ListDisk& disk) {
  int fd = list_fs::open(disk, kListPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno != ENOENT) read_failed(kListPath, errno);
  return fd;
}

int64_t size_of(const ListDisk& disk, int fd) {
  struct stat info;
  if (disk.fstat(fd, info) != 0) read_failed(kListPath, errno);
  return info.st_size;
}

// Whether the list begins as a canonical list does: "2", one white space,
// "3", one white space, so that its ranks can stand at their offsets.
bool begins_canonically(const ListDisk& disk, int fd) {
  char buf[4];
  std::string_view head = read_at(disk, fd, buf, sizeof buf, 0);
  return head.size() == 4 && head[0] == '2' && is_space(head[1]) && head[2] == '3' &&
         is_space(head[3]);
}

// Whether the list begins with 2 and 3, each followed by white space; any
// white space may stand before and between them.
bool begins_with_2_and_3(const ListDisk& disk, int fd) {
  char buf[64];
  std::string_view head = read_at(disk, fd, buf, sizeof buf, 0);
  size_t pos = 0;
  int64_t first = 0;
  int64_t second = 0;
  return parse_number(head, pos, first) && first == 2 && parse_number(head, pos, second) &&
         second == 3 && pos < head.size();
}

// The last number of the list when it is whole and followed by white space.
std::optional<int64_t> last_number(const ListDisk& disk, int fd) {
  const int64_t file_size = size_of(disk, fd);
  size_t size = file_size < static_cast<int64_t>(kTailBytes) ? static_cast<size_t>(file_size)
                                                             : kTailBytes;
  char buf[kTailBytes];
  std::string_view tail = read_at(disk, fd, buf, size, file_size - static_cast<off_t>(size));
  if (tail.size() != size || size == 0 || !is_space(tail.back())) return std::nullopt;
  // NUL bytes are what a power cut leaves where data never reached the disk,
  // also before appends that did: the repair cuts them off.
  if (tail.find('\0') != std::string_view::npos) return std::nullopt;
  size_t end = size;
  while (end > 0 && is_space(tail[end - 1])) --end;
  size_t start = end;
  while (start > 0 && is_digit(tail[start - 1])) --start;
  // Digits reaching the start of the tail may go on before it.
  if (start == 0 || !is_space(tail[start - 1])) return std::nullopt;
  int64_t value = 0;
  size_t pos = start;
  if (!parse_number(tail, pos, value)) return std::nullopt;
  return value;
}

// The list's size when it begins with 2 and 3 and holds the header's last
// prime at the offset of its count, after a blank and followed by one; -1
// otherwise.
int64_t size_when_last_at_its_offset(const ListDisk& disk, Header header) {
  if (header.count < 2 || header.count > kLargestRank || header.last < 3) return -1;
  int fd = open_list(disk);
  if (fd < 0) return -1;
  if (!begins_canonically(disk, fd)) {
    disk.close(fd);
    return -1;
  }
  int64_t size = size_of(disk, fd);
  char expected[24];
  expected[0] = ' ';
  size_t length = 1 + write_decimal(static_cast<uint64_t>(header.last), expected + 1);
  expected[length++] = ' ';
  char buf[24];
  std::string_view found = read_at(disk, fd, buf, length,
                                   static_cast<off_t>(rank_offset(header.count) - 1));
  disk.close(fd);
  // The blanks around it may be any white space.
  bool same = found.size() == length && is_space(found.front()) && is_space(found.back()) &&
              found.substr(1, length - 2) == std::string_view(expected + 1, length - 2);
  return same ? size : -1;
}

}  // namespace

bool last_at_its_offset(const ListDisk& disk, Header header) {
  return size_when_last_at_its_offset(disk, header) >= 0;
}

bool counts_canonical_list(const ListDisk& disk, Header header) {
  // A size is found only for a count of a rank below 2^63, whose canonical
  // size can be computed.
  const int64_t size = size_when_last_at_its_offset(disk, header);
  return size >= 0 && size == canonical_size(header.count);
}

std::optional<Header> agreeing_header(const ListDisk& disk) {
  std::optional<Header> header = read_header(disk);
  if (!header || header->count < 2) return std::nullopt;
  int fd = open_list(disk);
  if (fd < 0) return std::nullopt;
  bool agree = begins_with_2_and_3(disk, fd) && last_number(disk, fd) == header->last;
  disk.close(fd);
  if (!agree) return std::nullopt;
  return header;
}
