// The repair of the list files: one sequential pass over the list that checks
// every number against the prime that the sieve finds after the one before,
// then the smallest change to both files that makes them agree again.
#include "primelist/repair.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/number_text.h"
#include "core/signals.h"
#include "primelist/agreement.h"
#include "primelist/crash_tail.h"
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

// The most bytes other than NUL a repair cuts off the end of the list: a
// few blocks, what a crash can leave of appends that half reached the disk.
// A repair that would cut more drops nothing and ends the program.
constexpr int64_t kMostDropped = 4 * 4096;

// What the pass over the list found.
struct Scan {
  Header kept;             // the numbers kept from the start: count and last
  int64_t kept_end = 0;    // offset just past the digits of the last kept one
  int64_t file_end = 0;    // offset where the reading stopped
  int64_t cut_off = -1;    // the final number to cut off, or -1
  int64_t crash_tail = 0;  // bytes from file_end on that only a crash leaves
  int64_t wrong_tail = 0;  // bytes of wrong numbers after the last kept one, cut off
  bool restart = false;    // the list is to be written anew as "2 3 "
  // Damage met just after the kept numbers: where the reading stopped at
  // it (-1: none), the number read there (0: bytes that are no number) and
  // the prime that should stand there.
  int64_t damage_at = -1;
  int64_t wrong = 0;
  int64_t expected = 0;
  Healing healing;  // what a healing in place rewrote
};

// A wrong number, read last and ending at `end`, may only be cut off when it
// is the final number of the list and no white space follows it.
void judge_wrong_number(ListFile& list, Scan& scan, int64_t value, int64_t end, int64_t expected) {
  int64_t following = 0;
  if (list.next_found(following) != ListReader::Read::end || end < list.tell()) {
    scan.damage_at = end;
    scan.wrong = value;
    scan.expected = expected;
  } else {
    scan.cut_off = value;
  }
}

// The list holds no complete prime beyond 2 and 3, reads as the start of
// "2 3 " and ends in what a crash leaves: a power cut just after the list was
// created.
bool initial_list_cut(const ListDisk& disk, const Scan& scan) {
  if (scan.kept.count >= 2 || scan.file_end > 3 || scan.crash_tail == 0) return false;
  char buf[4] = {};
  std::string_view head = RawList(disk).read(buf, scan.file_end, 0);
  return head == std::string_view("2 3 ").substr(0, head.size()) &&
         static_cast<int64_t>(head.size()) == scan.file_end;
}

// Reads the list from the end of what `scan` keeps up to `limit`, and keeps
// every number that is the prime after the one before; stops at the first
// damage, which it records.
void scan_from(ListFile& list, Scan& scan, int64_t limit) {
  ReferencePrimes reference(scan.kept.count + 1, scan.kept.last);
  list.stop_at(limit);
  list.seek(scan.kept_end);
  scan.damage_at = -1;
  scan.wrong = 0;
  scan.cut_off = -1;
  int64_t value = 0;
  for (;;) {
    const ListReader::Read read = list.next_found(value);
    if (read == ListReader::Read::end) break;
    const int64_t end = list.tell();
    const int64_t expected = reference.peek();
    if (read == ListReader::Read::damage) {
      scan.damage_at = end;
      scan.expected = expected;
      break;
    }
    if (value != expected) {
      judge_wrong_number(list, scan, value, end, expected);
      break;
    }
    reference.next();
    scan.kept = {scan.kept.count + 1, value};
    scan.kept_end = end;
  }
  scan.file_end = list.tell();
  list.stop_at(-1);
}

// The pass over the tail of the list only, when the header's last prime
// stands at the offset of its count (a program killed while it extended the
// list): the primes up to it are kept as the header counts them, as start-up
// keeps those of a header that agrees with the list. NUL bytes are looked for
// from a few kilobytes before it, as start-up does at the end of a list;
// nullopt when some lie there, which the whole pass repairs.
std::optional<Scan> scan_tail(ListFile& list, int64_t size) {
  const ListDisk& disk = list.disk();
  std::optional<Header> header = read_header(disk);
  if (!header || !last_at_its_offset(disk, *header)) return std::nullopt;
  Scan scan;
  scan.kept = *header;
  scan.kept_end = rank_offset(header->count) + rank_digits(header->count);
  if (holds_nul(disk, std::max<int64_t>(0, scan.kept_end - kLookBehind), scan.kept_end)) {
    return std::nullopt;
  }
  scan_from(list, scan, size);
  return scan;
}

// False at a failure, with errno set. A write cut short is followed by
// another for the rest, whose failure tells why (a full disk, the file-size
// limit); an interrupted one is made again.
bool append_text(const ListDisk& disk, std::string_view text) {
  int fd = list_fs::open(disk, kListPath, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t got = disk.write(fd, text.data() + written, text.size() - written);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got == 0) errno = ENOSPC;
      break;
    }
    written += static_cast<size_t>(got);
  }
  const int error = errno;
  const bool ok = disk.close(fd) == 0 && written == text.size();
  if (written != text.size()) errno = error;
  return ok;
}

// The bytes the list keeps: up to the blank after the last kept number, or
// its digits when that number has no blank.
int64_t kept_size(const Scan& scan, bool needs_blank) {
  if (scan.restart) return 0;
  return needs_blank ? scan.kept_end : scan.kept_end + 1;
}

// Cuts off what follows the blank after the last kept number, or, when that
// number has no blank, what follows its digits and adds the blank. The kept
// bytes stay as they are.
bool mend_list(const ListDisk& disk, const Scan& scan, bool needs_blank) {
  if (!list_fs::truncate(disk, kListPath, kept_size(scan, needs_blank))) return false;
  if (scan.restart) return append_text(disk, "2 3 ");
  return !needs_blank || append_text(disk, " ");
}

// Whether the list of canonical length `end`, the first `count` primes, is
// of canonical layout as far as its ends can tell: it begins with "2 3 ",
// or its last prime stands at its own offset (the first bytes are damaged
// like any others); and it does not end with a NUL byte, which a power cut
// leaves and which is cut off. No list of consecutive primes that long
// holds more primes than `count`: healing it loses none.
bool canonical_ends(const ListDisk& disk, int64_t end, int64_t count) {
  char head[4];
  char last[1];
  const RawList list(disk);
  if (list.read(last, 1, end - 1) == std::string_view("\0", 1)) return false;
  return list.read(head, 4, 0) == "2 3 " || prime_stands_at_its_offset(disk, count);
}

// The list up to `end`, when its bytes up to there are those of a canonical
// list of some count (its length, and its ends): what is wrong in it from
// rank `from` on is damage, which is healed in place, and every prime is
// kept. nullopt for a list of another layout or length.
std::optional<Scan> heal_canonical(const ListDisk& disk, int64_t end, int64_t from) {
  const int64_t count = rank_at_offset(end) - 1;
  if (count < 2 || from > count || end != canonical_size(count) ||
      !canonical_ends(disk, end, count)) {
    return std::nullopt;
  }
  Scan scan;
  scan.healing = heal_list(disk, from, count);
  if (scan.healing.misplaced) return std::nullopt;
  scan.kept = {count, scan.healing.last_prime};
  scan.kept_end = end - 1;
  scan.file_end = end;
  return scan;
}

// The damage that `scan` met cannot be mended: the files stay as they are,
// and the sentence names where it lies and the prime that should be there.
[[noreturn]] void refuse(const Scan& scan) {
  if (scan.kept.count < 2 && (scan.wrong != 0 || scan.damage_at < 0)) {
    throw ListError{.fault = ListFault::not_starting_with_2_3,
                    .offset = scan.damage_at,
                    .expected = scan.expected};
  }
  if (scan.wrong == 0) {
    throw ListError{
        .fault = ListFault::damaged, .offset = scan.damage_at, .expected = scan.expected};
  }
  throw ListError{.fault = scan.wrong <= scan.kept.last ? ListFault::out_of_order
                                                        : ListFault::not_the_next_prime,
                  .value = scan.wrong,
                  .offset = scan.damage_at,
                  .expected = scan.expected,
                  .last = scan.kept.last};
}

// Reads what follows the kept numbers when no sound prime lies after them:
// up to what a crash leaves at the end (NUL bytes and the digits of appends
// around them), which is cut off, as a final number cut short is.
void read_to_crash_tail(ListFile& list, Scan& scan, int64_t size) {
  const int64_t crash_tail = crash_tail_start(list.disk(), scan.kept_end, size, scan.expected);
  scan_from(list, scan, crash_tail);
  scan.crash_tail = size - crash_tail;
}

// Damage after the last sound prime that no sound prime follows (a wrong
// number, one written twice) is cut off with all that follows it: it holds
// no prime the list could lose, and its bytes are judged by the cut limit.
void cut_wrong_tail(Scan& scan, int64_t size) {
  scan.wrong_tail = size - std::min(size, scan.kept_end + 1);
  scan.damage_at = -1;
  scan.wrong = 0;
  scan.cut_off = -1;
  scan.crash_tail = 0;
  scan.file_end = scan.kept_end;
}

// Whether the pass met damage after the kept numbers, or a final number to
// cut off: a list of canonical length and layout is then healed rather than
// cut (a number cut short never leaves a list of canonical length).
bool damaged(const Scan& scan) { return scan.damage_at >= 0 || scan.cut_off >= 0; }

// Settles the damage that `scan` met just after its kept numbers. A list of
// canonical length and layout is healed in place whole; otherwise, when
// sound primes follow the damage, the list up to the last of them is healed
// in place when it is of canonical length and layout, and the damage is
// refused when it is not; with no sound prime after it, the damage is what
// a crash leaves at the end of the list, which is cut off. What follows the
// last sound prime is judged before anything is healed: a refusal leaves
// both files as they were.
Scan settle_damage(ListFile& list, Scan scan, int64_t size) {
  const int64_t from = std::max<int64_t>(1, scan.kept.count);
  const ListDisk& disk = list.disk();
  if (std::optional<Scan> healed = heal_canonical(disk, size, from)) return *healed;
  const int64_t sound_end = sound_text_end(disk, scan.kept_end, size, scan.kept.last);
  if (sound_end <= scan.kept_end + 1) {
    read_to_crash_tail(list, scan, size);
    if (scan.damage_at >= 0) cut_wrong_tail(scan, size);
    return scan;
  }
  const int64_t count = rank_at_offset(sound_end) - 1;
  if (sound_end != canonical_size(count)) refuse(scan);
  Scan tail;
  tail.kept = {count, ReferencePrimes(count).next()};
  tail.kept_end = sound_end - 1;
  read_to_crash_tail(list, tail, size);
  if (tail.damage_at >= 0) cut_wrong_tail(tail, size);
  std::optional<Scan> healed = heal_canonical(disk, sound_end, from);
  if (!healed) refuse(scan);
  tail.healing = healed->healing;
  return tail;
}

// The pass over the whole list.
Scan scan_list(ListFile& list, int64_t size) {
  Scan scan;
  scan_from(list, scan, size);
  if (damaged(scan)) scan = settle_damage(list, scan, size);
  if (initial_list_cut(list.disk(), scan)) {
    const int64_t crash_tail = scan.crash_tail;
    scan = Scan{};
    scan.kept = {2, 3};
    scan.kept_end = 3;
    scan.file_end = 4;
    scan.crash_tail = crash_tail;
    scan.restart = true;
  } else if (scan.kept.count < 2) {
    refuse(scan);
  }
  return scan;
}

// The pass that finds what to keep: the tail after the header's last prime
// when it stands at its offset, else a healing in place for a list of
// canonical layout and length, else the whole list. Damage that a crash
// cannot explain is healed when the list allows it, and ends the program
// otherwise.
Scan find_what_to_keep(ListFile& list, int64_t size) {
  if (std::optional<Scan> scan = scan_tail(list, size)) {
    return damaged(*scan) ? settle_damage(list, *scan, size) : *scan;
  }
  if (std::optional<Scan> healed = heal_canonical(list.disk(), size, 1)) return *healed;
  return scan_list(list, size);
}

// A repair cuts off no more than a crash leaves: past a few blocks of
// other bytes than NUL, it drops nothing and ends the program.
void check_what_is_dropped(const ListDisk& disk, const Scan& scan, bool needs_blank, int64_t size) {
  const int64_t keep = kept_size(scan, needs_blank);
  if (keep < size && bytes_not_nul(disk, keep, size) > kMostDropped) {
    throw ListError{.fault = ListFault::too_much_to_cut, .value = size - keep};
  }
}

}  // namespace

Header repair_list(ListFile& list) {
  const ListDisk& disk = list.disk();
  struct stat info;
  if (disk.stat(kListPath, info, true) != 0) read_failed(kListPath, errno);
  const Scan scan = find_what_to_keep(list, info.st_size);
  bool needs_blank = scan.cut_off < 0 && scan.kept_end == scan.file_end;
  check_what_is_dropped(disk, scan, needs_blank, info.st_size);
  std::optional<Header> old_header = read_header(disk);
  bool header_rewritten = old_header != scan.kept;
  bool list_mended = scan.cut_off >= 0 || needs_blank || scan.crash_tail > 0 ||
                     scan.wrong_tail > 0 || scan.restart;
  if (header_rewritten || list_mended) {
    // Nothing is changed unless the header can be made to count the result.
    if (int error = header_write_check(disk)) {
      throw ListError{.fault = ListFault::header_unwritable, .error = error};
    }
  }
  if (list_mended && !mend_list(disk, scan, needs_blank)) {
    throw ListError{.fault = ListFault::repair_unwritable, .error = errno};
  }
  if (header_rewritten) {
    if (int error = write_header(disk, scan.kept)) {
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
                                .wrong_tail = scan.wrong_tail,
                                .cut_off = scan.cut_off,
                                .blank_added = needs_blank && scan.wrong_tail == 0,
                                .header_rewritten = header_rewritten});
  return scan.kept;
}
