// The repair of the list files: one sequential pass over the list that checks
// every number against the prime that the sieve finds after the one before,
// then the smallest change to both files that makes them agree again.
#include "primelist/repair.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/number_text.h"
#include "core/signals.h"
#include "primelist/agreement.h"
#include "primelist/file_error.h"
#include "primelist/file_system.h"
#include "primelist/heal.h"
#include "primelist/list_error.h"
#include "primelist/list_file.h"
#include "primelist/rank_offset.h"
#include "primelist/reference_primes.h"

namespace {

// How far before the header's last prime the tail-only repair looks for NUL
// bytes: as far as start-up looks at the end of a list that agrees.
constexpr int64_t kLookBehind = 4096;

// What the pass over the list found.
struct Scan {
  Header kept;             // the numbers kept from the start: count and last
  int64_t kept_end = 0;    // offset just past the digits of the last kept one
  int64_t file_end = 0;    // offset where the reading stopped
  int64_t cut_off = -1;    // the final number to cut off, or -1
  int64_t crash_tail = 0;  // bytes from file_end on that only a crash leaves
  bool restart = false;    // the list is to be written anew as "2 3 "
  // A wrong number that a crash cannot explain, read after the kept ones,
  // and the prime that should stand there; 0 when there is none.
  int64_t wrong = 0;
  int64_t wrong_end = 0;
  int64_t expected = 0;
  Healing healing;  // what a healing in place rewrote
};

[[noreturn]] void unrepairable(ListFault fault) { throw ListError{.fault = fault}; }

// The number `value` ends just before byte `end`.
[[noreturn]] void not_the_next_prime(int64_t value, int64_t end, int64_t last, int64_t expected) {
  throw ListError{.fault = value <= last ? ListFault::out_of_order : ListFault::not_the_next_prime,
                  .value = value,
                  .offset = end,
                  .expected = expected,
                  .last = last};
}

// Whether `size` bytes are all what a crash leaves after the first NUL byte:
// NUL bytes, digits of appends that reached the disk, white space.
bool crash_leftovers(const char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] != '\0' && !is_digit(bytes[i]) && !is_space(bytes[i])) return false;
  }
  return true;
}

// Where the readable list ends: at its first NUL byte from `from` on, or at
// its end. A power cut can leave NUL bytes where appended data never reached
// the disk, with the data of later appends after them; anything else after a
// NUL byte is damage.
int64_t readable_end(int64_t from, int64_t size) {
  int fd = list_fs::open(kListPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) read_failed(kListPath, errno);
  constexpr int64_t kChunk = 1 << 16;
  std::unique_ptr<char[]> chunk(new char[kChunk]);
  int64_t first_nul = -1;
  bool sound = true;
  for (int64_t offset = from; offset < size && sound;) {
    signals::poll();
    ssize_t got = list_fs::read_at(fd, chunk.get(),
                                   static_cast<size_t>(std::min(kChunk, size - offset)), offset);
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      read_failed(kListPath, error);
    }
    if (got == 0) break;
    const char* start = chunk.get();
    if (first_nul < 0) {
      start = static_cast<const char*>(std::memchr(chunk.get(), '\0', static_cast<size_t>(got)));
      if (start != nullptr) first_nul = offset + (start - chunk.get());
    }
    if (start != nullptr) {
      sound = crash_leftovers(start, static_cast<size_t>(chunk.get() + got - start));
    }
    offset += got;
  }
  ::close(fd);
  if (!sound) unrepairable(ListFault::garbage_after_nul);
  return first_nul < 0 ? size : first_nul;
}

// A wrong number, read last and ending at `end`, may only be cut off when it
// is the final number of the list and no white space follows it.
void judge_wrong_number(ListFile& list, Scan& scan, int64_t value, int64_t end, int64_t expected) {
  int64_t following = 0;
  if (list.next(following) || end < list.tell()) {
    scan.wrong = value;
    scan.wrong_end = end;
    scan.expected = expected;
  } else {
    scan.cut_off = value;
  }
}

// The list holds no complete prime beyond 2 and 3, reads as the start of
// "2 3 " and ends in what a crash leaves: a power cut just after the list was
// created.
bool initial_list_cut(const Scan& scan) {
  if (scan.kept.count >= 2 || scan.file_end > 3 || scan.crash_tail == 0) return false;
  char buf[4] = {};
  int fd = list_fs::open(kListPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) read_failed(kListPath, errno);
  ssize_t got = list_fs::read_at(fd, buf, static_cast<size_t>(scan.file_end), 0);
  const int error = errno;
  ::close(fd);
  if (got < 0) read_failed(kListPath, error);
  return got == scan.file_end && std::string_view(buf, static_cast<size_t>(got)) ==
                                     std::string_view("2 3 ").substr(0, static_cast<size_t>(got));
}

// Reads the list from the end of what `scan` keeps up to `readable`, and
// keeps every number that is the prime after the one before.
void scan_from(ListFile& list, Scan& scan, int64_t readable) {
  ReferencePrimes reference(scan.kept.count + 1, scan.kept.last);
  list.stop_at(readable);
  list.seek(scan.kept_end);
  int64_t value = 0;
  while (list.next(value)) {
    int64_t end = list.tell();
    int64_t expected = reference.next();
    if (value != expected) {
      if (scan.kept.count < 2) unrepairable(ListFault::not_starting_with_2_3);
      judge_wrong_number(list, scan, value, end, expected);
      break;
    }
    scan.kept = {scan.kept.count + 1, value};
    scan.kept_end = end;
  }
  scan.file_end = list.tell();
  list.stop_at(-1);
  if (scan.wrong == 0 && scan.file_end != readable) {
    unrepairable(ListFault::unreadable_to_end);
  }
}

// The pass over the whole list.
Scan scan_list(ListFile& list, int64_t size) {
  Scan scan;
  int64_t readable = readable_end(0, size);
  scan.crash_tail = size - readable;
  scan_from(list, scan, readable);
  if (initial_list_cut(scan)) {
    const int64_t crash_tail = scan.crash_tail;
    scan = Scan{};
    scan.kept = {2, 3};
    scan.kept_end = 3;
    scan.file_end = 4;
    scan.crash_tail = crash_tail;
    scan.restart = true;
  } else if (scan.kept.count < 2) {
    unrepairable(ListFault::not_starting_with_2_3);
  }
  return scan;
}

// The pass over the tail of the list only, when the header's last prime
// stands at the offset of its count (a program killed while it extended the
// list): the primes up to it are kept as the header counts them, as start-up
// keeps those of a header that agrees with the list. NUL bytes are looked for
// from a few kilobytes before it, as start-up does at the end of a list;
// nullopt when some lie before its end, which the whole pass repairs.
std::optional<Scan> scan_tail(ListFile& list, int64_t size) {
  std::optional<Header> header = read_header();
  if (!header || !last_at_its_offset(*header)) return std::nullopt;
  Scan scan;
  scan.kept = *header;
  scan.kept_end = rank_offset(header->count) + rank_digits(header->count);
  int64_t readable = readable_end(std::max<int64_t>(0, scan.kept_end - kLookBehind), size);
  if (readable <= scan.kept_end) return std::nullopt;
  scan.crash_tail = size - readable;
  scan_from(list, scan, readable);
  return scan;
}

// False at a failure, with errno set.
bool append_text(std::string_view text) {
  int fd = list_fs::open(kListPath, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t written = ::write(fd, text.data(), text.size());
  if (written >= 0 && written < static_cast<ssize_t>(text.size())) errno = ENOSPC;
  const int error = errno;
  const bool ok = ::close(fd) == 0 && written == static_cast<ssize_t>(text.size());
  if (!ok && written != static_cast<ssize_t>(text.size())) errno = error;
  return ok;
}

// Cuts off what follows the blank after the last kept number, or, when that
// number has no blank, what follows its digits and adds the blank. The kept
// bytes stay as they are.
bool mend_list(const Scan& scan, bool needs_blank) {
  if (scan.restart) return list_fs::truncate(kListPath, 0) && append_text("2 3 ");
  int64_t keep = needs_blank ? scan.kept_end : scan.kept_end + 1;
  if (!list_fs::truncate(kListPath, keep)) return false;
  return !needs_blank || append_text(" ");
}

// Whether the list of `size` bytes begins with "2 3 ", as the lists this
// program writes do, and ends with a blank: NUL bytes up to its end are what
// a power cut leaves, which is cut off, not healed.
bool canonical_ends(int64_t size) {
  int fd = list_fs::open(kListPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) read_failed(kListPath, errno);
  char head[4];
  char last = 0;
  ssize_t got = list_fs::read_at(fd, head, sizeof head, 0);
  if (got == 4) got = list_fs::read_at(fd, &last, 1, size - 1);
  const int error = errno;
  ::close(fd);
  if (got < 0) read_failed(kListPath, error);
  return got == 1 && std::string_view(head, 4) == "2 3 " && last == ' ';
}

// A list of canonical layout, as long as the canonical list of some count
// and ending with a blank, holds nothing that a crash leaves at the end (a
// number cut off, NUL bytes up to its end): what is wrong in it from rank
// `from` on is damage, which is healed in place, and the whole list is kept.
// nullopt for a list of another layout or length.
std::optional<Scan> heal_canonical(int64_t size, int64_t from) {
  const int64_t count = rank_at_offset(size) - 1;
  if (count < 2 || from > count || size != canonical_size(count) || !canonical_ends(size)) {
    return std::nullopt;
  }
  Scan scan;
  scan.healing = heal_list(from, count);
  if (scan.healing.misplaced) return std::nullopt;
  scan.kept = {count, scan.healing.last_prime};
  scan.kept_end = size - 1;
  scan.file_end = size;
  return scan;
}

// The pass that finds what to keep: the tail after the header's last prime
// when it stands at its offset, else a healing in place for a list of
// canonical layout and length, else the whole list. A wrong number that a
// crash cannot explain is healed when the list allows it, and ends the
// program otherwise.
Scan find_what_to_keep(ListFile& list, int64_t size) {
  std::optional<Scan> scan = scan_tail(list, size);
  if (!scan) scan = heal_canonical(size, 1);
  if (!scan) scan = scan_list(list, size);
  if (scan->wrong != 0) {
    std::optional<Scan> healed = heal_canonical(size, scan->kept.count + 1);
    if (!healed) not_the_next_prime(scan->wrong, scan->wrong_end, scan->kept.last, scan->expected);
    scan = healed;
  }
  return *scan;
}

}  // namespace

Header repair_list(ListFile& list) {
  struct stat info;
  if (!list_fs::stat(kListPath, info)) read_failed(kListPath, errno);
  const Scan scan = find_what_to_keep(list, info.st_size);
  bool needs_blank = scan.cut_off < 0 && scan.kept_end == scan.file_end;
  std::optional<Header> old_header = read_header();
  bool header_rewritten = old_header != scan.kept;
  bool list_mended = scan.cut_off >= 0 || needs_blank || scan.crash_tail > 0 || scan.restart;
  if (header_rewritten || list_mended) {
    // Nothing is changed unless the header can be made to count the result.
    if (int error = header_write_check()) {
      throw ListError{.fault = ListFault::header_unwritable, .error = error};
    }
  }
  if (list_mended && !mend_list(scan, needs_blank)) {
    throw ListError{.fault = ListFault::repair_unwritable, .error = errno};
  }
  if (header_rewritten) {
    if (int error = write_header(scan.kept)) {
      throw ListError{.fault = ListFault::header_unwritable, .error = error};
    }
  }
  const bool healed = scan.healing.rewritten > 0;
  if (!list_mended && !header_rewritten && !healed) return scan.kept;
  // A header of at least the two first primes whose count alone is wrong.
  const bool count_only = !list_mended && !healed && old_header && old_header->count >= 2 &&
                          old_header->last == scan.kept.last;
  list.events().repaired(Repair{.kept = scan.kept,
                                .old_header = old_header,
                                .count_only = count_only,
                                .healing = scan.healing,
                                .restart = scan.restart,
                                .crash_tail = scan.crash_tail,
                                .cut_off = scan.cut_off,
                                .blank_added = needs_blank,
                                .header_rewritten = header_rewritten});
  return scan.kept;
}
