// The reader of the list file: buffers, the read point, and the parsing of
// numbers, eight digits at a time where it can.
#include "primelist/list_reader.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/number_text.h"
#include "core/signals.h"
#include "primelist/file_error.h"
#include "primelist/file_system.h"
#include "primelist/header.h"

ListReader::ListReader(const ListDisk& disk, int fd, std::function<bool()> catch_up)
    : disk_(disk), fd_(fd), catch_up_(std::move(catch_up)) {
  prefix_.data = std::make_unique_for_overwrite<char[]>(kPrefixBytes);
  stream_.data = std::make_unique_for_overwrite<char[]>(kStreamBytes);
  seek(0);
}

void ListReader::show(const Buffer& buffer, int64_t offset) {
  begin_ = buffer.data.get();
  cur_ = begin_ + (offset - buffer.start);
  lim_ = begin_ + buffer.len;
  base_ = buffer.start;
}

void ListReader::forget() {
  prefix_.len = 0;
  stream_.len = 0;
  seek(0);
}

void ListReader::seek(int64_t offset) {
  if (offset <= prefix_.len && prefix_.len > 0) {
    show(prefix_, offset);
  } else if (offset >= stream_.start && offset <= stream_.start + stream_.len && stream_.len > 0) {
    show(stream_, offset);
  } else {
    begin_ = cur_ = lim_ = stream_.data.get();
    base_ = offset;
    stream_read_ = kSeekBytes;
  }
}

bool ListReader::read_more_prefix() {
  int64_t size = kPrefixBytes - prefix_.len;
  if (limit_ >= 0) size = std::min(size, limit_ - prefix_.len);
  if (size <= 0) return false;
  ssize_t got = read_list(prefix_.data.get() + prefix_.len, size, prefix_.len);
  prefix_.len += got;
  return got > 0;
}

// A failed read is never taken for the end of the file.
ssize_t ListReader::read_list(char* data, int64_t size, int64_t offset) {
  ssize_t got = list_fs::read_at(disk_, fd_, data, static_cast<size_t>(size), offset);
  if (got < 0) read_failed(kListPath, errno);
  return got;
}

void ListReader::stop_at(int64_t end) {
  limit_ = end;
  forget();
}

// Shows the bytes that follow the read point; false at the end of the file.
bool ListReader::fill() {
  signals::poll();
  int64_t pos = base_ + (lim_ - begin_);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool in_prefix = keep_prefix_ && pos < kPrefixBytes;
    if (in_prefix && pos >= prefix_.len && prefix_.len < kPrefixBytes) read_more_prefix();
    if (pos < prefix_.len) {
      show(prefix_, pos);
      return true;
    }
    if (!in_prefix || prefix_.len == kPrefixBytes) {
      // A few numbers after a seek, then more and more as reading goes on.
      int64_t size = stream_read_;
      stream_read_ = std::min(2 * stream_read_, kStreamBytes);
      if (limit_ >= 0) size = std::min(size, limit_ - pos);
      ssize_t got = size > 0 ? read_list(stream_.data.get(), size, pos) : 0;
      if (got > 0) {
        stream_.start = pos;
        stream_.len = got;
        show(stream_, pos);
        return true;
      }
    }
    // The reader caught up with the appends still waiting in memory.
    if (!catch_up_()) return false;
  }
  return false;
}

// The careful reading of next(), across buffers and up to 19 digits.
ListReader::Read ListReader::parse(int64_t& value) {
  for (;;) {
    while (cur_ < lim_ && is_space(*cur_)) ++cur_;
    if (cur_ < lim_) break;
    if (!fill()) return Read::end;
  }
  value = 0;
  for (;;) {
    while (cur_ < lim_ && is_digit(*cur_)) {
      if (!push_digit(value, *cur_ - '0')) return Read::damage;
      ++cur_;
    }
    if (cur_ < lim_ || !fill()) break;
  }
  // A number is made of digits and ends at white space or at the end.
  if (cur_ < lim_ && !is_space(*cur_)) return Read::damage;
  return value == 0 ? Read::damage : Read::number;
}
