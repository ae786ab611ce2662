// The repair's passes over the raw bytes of the list.
#include "primelist/crash_tail.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/machine_prime.h"
#include "core/number_text.h"
#include "core/signals.h"
#include "primelist/file_error.h"
#include "primelist/file_system.h"
#include "primelist/header.h"
#include "primelist/list_error.h"

RawList::RawList(const ListDisk& disk)
    : disk_(disk), fd_(list_fs::open(disk, kListPath, O_RDONLY | O_CLOEXEC)) {
  if (fd_ < 0) read_failed(kListPath, errno);
}

RawList::~RawList() { disk_.close(fd_); }

std::string_view RawList::read(char* buf, int64_t size, int64_t offset) const {
  const ssize_t got = list_fs::read_at(disk_, fd_, buf, static_cast<size_t>(size), offset);
  if (got < 0) read_failed(kListPath, errno);
  return {buf, static_cast<size_t>(got)};
}

namespace {

// Bytes of the list read at a time.
constexpr int64_t kChunk = 1 << 16;

// Whether a byte can be part of what a crash leaves at the end of the list:
// NUL bytes, digits of appends that reached the disk, white space.
bool crash_byte(char c) { return c == '\0' || is_digit(c) || is_space(c); }

// The whole number at the end of `text`, when it is a prime above `floor`:
// the prime, else 0. `starts_there`: no digit can stand before `text`. A
// number of twenty digits is no number below 2^63.
int64_t prime_ending(std::string_view text, bool starts_there, int64_t floor) {
  size_t begin = text.size();
  while (begin > 0 && is_digit(text[begin - 1])) --begin;
  if ((begin == 0 && !starts_there) || text.size() - begin > 19) return 0;
  int64_t value = 0;
  for (size_t i = begin; i < text.size(); ++i) {
    if (!push_digit(value, text[i] - '0')) return 0;
  }
  return value > floor && is_prime_64(static_cast<uint64_t>(value)) ? value : 0;
}

// The number that ends before the white space at offset `start` + `i` of
// the list, `bytes` being the list from `start` on: a prime above `floor`,
// else 0. Read from `bytes`, or from the list when it begins before them.
int64_t prime_before(const RawList& list, std::string_view bytes, int64_t start, size_t i,
                     int64_t from, int64_t floor) {
  constexpr size_t kLongest = 20;
  if (i >= kLongest) return prime_ending(bytes.substr(i - kLongest, kLongest), false, floor);
  if (start == from) return prime_ending(bytes.substr(0, i), true, floor);
  char buf[kLongest];
  const int64_t blank = start + static_cast<int64_t>(i);
  const int64_t first = std::max(from, blank - static_cast<int64_t>(kLongest));
  return prime_ending(list.read(buf, blank - first, first), first == from, floor);
}

}  // namespace

bool holds_nul(const ListDisk& disk, int64_t from, int64_t to) {
  RawList list(disk);
  std::unique_ptr<char[]> chunk(new char[kChunk]);
  for (int64_t offset = from; offset < to; offset += kChunk) {
    signals::poll();
    std::string_view bytes = list.read(chunk.get(), std::min(kChunk, to - offset), offset);
    if (bytes.find('\0') != std::string_view::npos) return true;
    if (bytes.size() < static_cast<size_t>(std::min(kChunk, to - offset))) break;
  }
  return false;
}

int64_t sound_text_end(const ListDisk& disk, int64_t from, int64_t size, int64_t floor) {
  RawList list(disk);
  std::unique_ptr<char[]> chunk(new char[kChunk]);
  for (int64_t end = size; end > from;) {
    signals::poll();
    const int64_t start = std::max(from, end - kChunk);
    std::string_view bytes = list.read(chunk.get(), end - start, start);
    for (size_t i = bytes.size(); i-- > 0;) {
      if (is_space(bytes[i]) && prime_before(list, bytes, start, i, from, floor) != 0) {
        return start + static_cast<int64_t>(i) + 1;
      }
    }
    end = start;
  }
  return from;
}

int64_t crash_tail_start(const ListDisk& disk, int64_t from, int64_t size, int64_t expected) {
  RawList list(disk);
  std::unique_ptr<char[]> chunk(new char[kChunk]);
  int64_t first = -1;
  for (int64_t offset = from; offset < size;) {
    signals::poll();
    std::string_view bytes = list.read(chunk.get(), std::min(kChunk, size - offset), offset);
    if (bytes.empty()) break;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const int64_t at = offset + static_cast<int64_t>(i);
      if (first < 0 && !is_digit(bytes[i]) && !is_space(bytes[i])) first = at;
      if (!crash_byte(bytes[i])) {
        throw ListError{.fault = ListFault::damaged, .offset = at, .expected = expected};
      }
    }
    offset += static_cast<int64_t>(bytes.size());
  }
  return first < 0 ? size : first;
}

int64_t bytes_not_nul(const ListDisk& disk, int64_t from, int64_t size) {
  RawList list(disk);
  std::unique_ptr<char[]> chunk(new char[kChunk]);
  int64_t count = 0;
  for (int64_t offset = from; offset < size;) {
    signals::poll();
    std::string_view bytes = list.read(chunk.get(), std::min(kChunk, size - offset), offset);
    if (bytes.empty()) break;
    count += static_cast<int64_t>(bytes.size()) -
             static_cast<int64_t>(std::count(bytes.begin(), bytes.end(), '\0'));
    offset += static_cast<int64_t>(bytes.size());
  }
  return count;
}
