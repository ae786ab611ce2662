// The fast buffered reader of liste1.txt: numbers parsed by hand out of
// fixed buffers. The start of the file stays in a fixed buffer across
// rewinds (the file only grows, so its prefix never changes); no buffer
// grows with the list. It reads and reports what it finds, damage included,
// and never changes the file: what to do about damage is for the list file
// above it to decide.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/number_text.h"
#include "primelist/list_disk.h"

class ListReader {
 public:
  // The buffers. The prefix keeps the list's first MiB, which holds the
  // primes up to 1,903,483 (a list in the canonical layout): enough sieving
  // primes for every number below 3.6 10^12 without a system call. Beyond
  // it the list is read kStreamBytes at a time from wherever reading goes
  // on.
  // After a seek the first read takes kSeekBytes, and each next one twice
  // as much up to kStreamBytes: a query that reads a few numbers far in the
  // list reads a page, a scan soon reads the full buffer. A read at the
  // list's start fills the prefix; one beyond it leaves the prefix alone.
  static constexpr int64_t kPrefixBytes = 1 << 20;
  static constexpr int64_t kStreamBytes = 1 << 18;
  static constexpr int64_t kSeekBytes = 1 << 12;

  enum class Read { number, end, damage };

  // Reads the file `fd` on `disk`, from offset 0. When it reaches the end of the
  // file, it calls `catch_up`, which makes appends still waiting in memory
  // reach the file and says whether there were any: the reader sees them as
  // soon as it reaches them.
  ListReader(const ListDisk& disk, int fd, std::function<bool()> catch_up);
  ListReader(const ListReader&) = delete;
  ListReader& operator=(const ListReader&) = delete;

  // Moves the read point to a byte offset (0: first prime, 4: third prime).
  void seek(int64_t offset);
  // Reads the next number: `number` with `value` set, `end` at the end of
  // the file, or `damage` when what follows the read point is not a number
  // below 2^63 followed by white space (tell() then stands where it stopped).
  // A failed read throws a ListError (file_error.h); it is never taken for
  // the end of the file.
  Read next(int64_t& value) {
    if (next_in_buffer(value)) return Read::number;
    return parse(value);
  }
  // Byte offset of the read point: just past the last digit of the number
  // read last, or the end of what could be read once next() returned `end`.
  int64_t tell() const { return base_ + (cur_ - begin_); }
  // With false, the reader keeps no more of the file's start than it holds:
  // a reading that passes once through the file uses the streaming buffer
  // alone. True again, the next reading of the start keeps it.
  void keep_prefix(bool keep) { keep_prefix_ = keep; }
  // Takes `end` for the end of the file (-1: its real end), and forgets
  // what was read.
  void stop_at(int64_t end);
  // Forgets every byte read (the file changed under them) and goes back to
  // offset 0.
  void forget();
  // The first `size` bytes of the file, as far as they were read.
  std::string_view prefix(int64_t size) const {
    return {prefix_.data.get(), static_cast<size_t>(std::min(prefix_.len, size))};
  }

 private:
  struct Buffer {
    std::unique_ptr<char[]> data;
    int64_t start = 0;  // file offset of data[0]
    int64_t len = 0;
  };
  bool fill();
  Read parse(int64_t& value);
  bool next_in_buffer(int64_t& value);
  void show(const Buffer& buffer, int64_t offset);
  bool read_more_prefix();
  ssize_t read_list(char* data, int64_t size, int64_t offset);

  const ListDisk& disk_;
  int fd_;
  std::function<bool()> catch_up_;
  // The first bytes of the file, kept across rewinds, and a streaming
  // buffer for what lies beyond.
  Buffer prefix_;
  Buffer stream_;
  // The read point: cur_ in [begin_, lim_) of the buffer shown, whose first
  // byte is at file offset base_.
  const char* begin_ = nullptr;
  const char* cur_ = nullptr;
  const char* lim_ = nullptr;
  int64_t base_ = 0;
  // Where the reader takes the file to end; -1: at its real end.
  int64_t limit_ = -1;
  bool keep_prefix_ = true;
  // The size of the next read into the streaming buffer.
  int64_t stream_read_ = kStreamBytes;
};

// The common case, eight bytes at a time and without a bounds check per
// byte: a number of at most 16 digits, followed by white space, well inside
// the buffer. Anything else is left to parse(), which reads across buffers
// and reports damage.
inline bool ListReader::next_in_buffer(int64_t& value) {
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
