// The healing pass: the canonical text of the reference primes, built a
// block at a time by adding gaps to decimal digits, compared with the
// list's bytes at the same offsets; only the numbers that differ are
// written.
#include "primelist/heal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/decimal_counter.h"
#include "core/number_text.h"
#include "core/signals.h"
#include "primelist/file_error.h"
#include "primelist/file_system.h"
#include "primelist/header.h"
#include "primelist/list_error.h"
#include "primelist/rank_offset.h"
#include "primelist/reference_primes.h"

namespace {

// Bytes of text compared at a time.
constexpr int64_t kBlock = 1 << 16;

// A rewrite that failed at rank `rank`, after `healing` rewrote numbers
// before it.
[[noreturn]] void write_failed(int error, const Healing& healing = {}, int64_t rank = 0) {
  throw ListError{.fault = ListFault::heal_unwritable,
                  .error = error,
                  .offset = rank > 0 ? rank_offset(rank) : 0,
                  .rank = rank,
                  .rewritten = healing.rewritten};
}

// The canonical text of the reference primes from rank `rank` on, as much
// as fits in a block and no further than rank `to`.
class CanonicalText {
 public:
  explicit CanonicalText(int64_t rank)
      : primes_(rank), prime_(primes_.next()), digits_(static_cast<uint64_t>(prime_)) {}

  // Fills `out` (kBlock bytes and DecimalCounter::kSlack more); returns
  // the end of the text. Every number ends with its blank.
  char* fill(char* out, int64_t to) {
    const char* full = out + kBlock - DecimalCounter::kSlack;
    while (out < full && primes_.rank() <= to) {
      out = digits_.put(out);
      *out++ = ' ';
      const int64_t next = primes_.next();
      digits_.add(static_cast<uint32_t>(next - prime_));
      prime_ = next;
    }
    return out;
  }
  // The rank of the next number fill() writes.
  int64_t rank() const { return primes_.rank(); }

 private:
  ReferencePrimes primes_;
  int64_t prime_;
  DecimalCounter digits_;
};

// Writes back the number of rank `rank`; a failure says how far the
// healing came.
void write_back(const ListDisk& disk, int fd, const char* text, size_t size, int64_t offset,
                const Healing& healing, int64_t rank) {
  size_t done = 0;
  while (done < size) {
    ssize_t got = disk.pwrite(fd, text + done, size - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) write_failed(got == 0 ? EIO : errno, healing, rank);
    done += static_cast<size_t>(got);
  }
}

// Whether the number that `found` holds at [start, end) is the one of
// `expected`: the same digits, then any white space (a list with line ends
// for blanks keeps them).
bool same_number(const char* expected, const char* found, size_t start, size_t end) {
  return std::memcmp(expected + start, found + start, end - 1 - start) == 0 &&
         is_space(found[end - 1]);
}

// Writes back, number by number, the text of `expected` where `found`
// differs from it. The block starts at rank `rank` and offset `offset`.
void mend_block(const ListDisk& disk, int fd, const char* expected, const char* found, size_t size,
                int64_t rank, int64_t offset, Healing& healing) {
  size_t start = 0;
  for (; start < size; ++rank) {
    const size_t end =
        static_cast<size_t>(
            static_cast<const char*>(std::memchr(expected + start, ' ', size - start)) - expected) +
        1;
    if (!same_number(expected, found, start, end)) {
      write_back(disk, fd, expected + start, end - start, offset + static_cast<int64_t>(start),
                 healing, rank);
      if (healing.rewritten++ == 0) {
        healing.first_rank = rank;
        size_t pos = start;
        parse_number(std::string_view(expected, end), pos, healing.first_prime);
      }
      healing.last_rank = rank;
    }
    start = end;
  }
}

// Whether the prime of rank `rank` stands in the file `fd` where a canonical
// list holds it, with white space (or the start of the file) before it and
// white space after it.
bool stands_at_its_offset(const ListDisk& disk, int fd, int64_t rank) {
  ReferencePrimes primes(rank);
  const std::string digits = std::to_string(primes.next());
  const int64_t offset = rank_offset(rank);
  const int64_t before = offset > 0 ? 1 : 0;
  std::string found(digits.size() + 1 + static_cast<size_t>(before), '\0');
  const ssize_t got = list_fs::read_at(disk, fd, found.data(), found.size(), offset - before);
  if (got < 0) read_failed(kListPath, errno);
  if (got != static_cast<ssize_t>(found.size())) return false;
  return (before == 0 || is_space(found[0])) && is_space(found.back()) &&
         std::string_view(found).substr(static_cast<size_t>(before), digits.size()) == digits;
}

// The last number of a block of text.
int64_t last_of(const char* text, size_t size) {
  size_t start = size - 1;
  while (start > 0 && text[start - 1] != ' ') --start;
  size_t pos = start;
  int64_t value = 0;
  parse_number(std::string_view(text, size), pos, value);
  return value;
}

}  // namespace

bool prime_stands_at_its_offset(const ListDisk& disk, int64_t rank) {
  int fd = list_fs::open(disk, kListPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) read_failed(kListPath, errno);
  const bool stands = stands_at_its_offset(disk, fd, rank);
  disk.close(fd);
  return stands;
}

Healing heal_list(const ListDisk& disk, int64_t from, int64_t to) {
  int fd = list_fs::open(disk, kListPath, O_RDWR | O_CLOEXEC);
  if (fd < 0) write_failed(errno);
  struct stat info;
  if (disk.fstat(fd, info) != 0) read_failed(kListPath, errno);
  // Only numbers whose bytes all lie inside the file: the healing never
  // makes the list longer.
  to = std::min(to, rank_at_offset(info.st_size) - 1);
  Healing healing;
  healing.misplaced = from > 1 && from <= to && !stands_at_its_offset(disk, fd, from - 1);
  if (from > to || healing.misplaced) {
    disk.close(fd);
    return healing;
  }
  auto expected = std::make_unique_for_overwrite<char[]>(kBlock + DecimalCounter::kSlack);
  auto found = std::make_unique_for_overwrite<char[]>(kBlock);
  CanonicalText text(from);
  size_t size = 0;  // of the last block
  while (text.rank() <= to) {
    signals::poll();
    const int64_t rank = text.rank();
    const int64_t offset = rank_offset(rank);
    size = static_cast<size_t>(text.fill(expected.get(), to) - expected.get());
    const ssize_t got = list_fs::read_at(disk, fd, found.get(), size, offset);
    if (got != static_cast<ssize_t>(size)) read_failed(kListPath, got < 0 ? errno : EIO);
    healing.checked += text.rank() - rank;
    if (std::memcmp(expected.get(), found.get(), size) != 0) {
      mend_block(disk, fd, expected.get(), found.get(), size, rank, offset, healing);
    }
  }
  healing.last_prime = last_of(expected.get(), size);
  // The rewrites may not all have reached the disk: the list is sound up
  // to the first of them.
  if (disk.close(fd) != 0) {
    write_failed(errno, healing, healing.rewritten > 0 ? healing.first_rank : 0);
  }
  return healing;
}
