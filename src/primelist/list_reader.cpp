// The reader of the list file: buffers, the read point, and the parsing of
// numbers, eight digits at a time where it can.
#include "primelist/list_reader.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/number_text.h"
#include "core/signals.h"
#include "primelist/file_error.h"
#include "primelist/file_system.h"
#include "primelist/header.h"

namespace {

// Reads the digits that start the eight bytes at `text` (at most eight) and
// appends them to `number`; returns how many there were. Eight bytes are
// taken in one word: the first non-digit is found with bit masks, and the
// digits are combined pairwise, then by fours, then by eights.
int parse_eight_digits(const char* text, uint64_t& number) {
  static_assert(std::endian::native == std::endian::little);
  uint64_t word;
  std::memcpy(&word, text, 8);
  const uint64_t non_digits = ((word + 0x4646464646464646u) | (word - 0x3030303030303030u)) &
                              0x8080808080808080u;
  const int length = non_digits == 0 ? 8 : std::countr_zero(non_digits) / 8;
  if (length == 0) return 0;
  uint64_t digits = (word - 0x3030303030303030u) << (8 * (8 - length));
  digits = (digits * 10) + (digits >> 8);
  digits = (((digits & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
            (((digits >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
           32;
  static constexpr uint64_t kPowers[] = {1,      10,      100,      1000,     10000,
                                         100000, 1000000, 10000000, 100000000};
  number = number * kPowers[length] + digits;
  return length;
}

}  // namespace

ListReader::ListReader(int fd, std::function<bool()> catch_up)
    : fd_(fd), catch_up_(std::move(catch_up)) {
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
  ssize_t got = list_fs::read_at(fd_, data, static_cast<size_t>(size), offset);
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
    if (pos >= prefix_.len && prefix_.len < kPrefixBytes) read_more_prefix();
    if (pos < prefix_.len) {
      show(prefix_, pos);
      return true;
    }
    if (prefix_.len == kPrefixBytes) {
      int64_t size = kStreamBytes;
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

ListReader::Read ListReader::next(int64_t& value) {
  if (next_in_buffer(value)) return Read::number;
  return parse(value);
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

// The common case, eight bytes at a time and without a bounds check per
// byte: a number of at most 16 digits, followed by white space, well inside
// the buffer. Anything else is left to parse(), which reads across buffers
// and reports damage.
bool ListReader::next_in_buffer(int64_t& value) {
  const char* p = cur_;
  while (p < lim_ && is_space(*p)) ++p;
  if (lim_ - p < 24) return false;
  uint64_t number = 0;
  int digits = 0;
  for (int chunk = 0; chunk < 2; ++chunk) {
    int length = parse_eight_digits(p + digits, number);
    digits += length;
    if (length < 8) break;
  }
  if (digits == 0 || digits > 16 || !is_space(p[digits]) || number == 0) return false;
  cur_ = p + digits;
  value = static_cast<int64_t>(number);
  return true;
}
