// Start-up of the list files: the existence test and creation of both files,
// then the cheap check that the header agrees with the list and counts it
// (agreement.h). Only when they disagree is the list locked and repaired
// (repair.h), reading the tail after the header's last prime, or the whole
// list when the header's count does not lead to that prime.
#include "primelist/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "primelist/agreement.h"
#include "primelist/file_error.h"
#include "primelist/file_system.h"
#include "primelist/list_error.h"
#include "primelist/list_file.h"
#include "primelist/list_lock.h"
#include "primelist/rank_offset.h"
#include "primelist/repair.h"

namespace {

// Whether the file is there. Only a missing file makes start-up create the
// list anew: a file that exists but cannot be opened may hold the user's
// primes, so it is reported instead of overwritten.
bool exists(const ListDisk& disk, const char* path) {
  int fd = list_fs::open(disk, path, O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    disk.close(fd);
    return true;
  }
  if (errno == ENOENT) return false;
  if (errno != EACCES && errno != EPERM) read_failed(path, errno);
  throw ListError{.fault = ListFault::unreadable, .file = path};
}

bool is_empty(const ListDisk& disk, const char* path) {
  struct stat info;
  return disk.stat(path, info, true) != 0 || info.st_size == 0;
}

[[noreturn]] void cannot_create() { throw ListError{.fault = ListFault::cannot_create}; }

// Creates both files anew, under the lock: a program started at the same
// moment may have created them and begun to extend the list meanwhile, and
// its primes must not be wiped. Returns nullopt when that happened.
std::optional<Header> create_list_files(bool list_missing, bool header_missing,
                                        const ListStore& store) {
  static constexpr std::string_view kInitialList = "2 3 ";
  const Header initial{2, 3};
  const ListDisk& disk = store.disk();
  int fd = list_fs::open(disk, kListPath, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) cannot_create();
  disk.close(fd);
  ListFile list(ListFile::Mode::read_append, store);
  ListLock(list).take();
  // The lock goes with `list` on every way out of this function.
  if ((header_missing && exists(disk, kHeaderPath)) ||
      (list_missing && !is_empty(disk, kListPath))) {
    return std::nullopt;
  }
  // A header that cannot be written stops the creation before the list is
  // touched.
  if (int error = header_write_check(disk)) {
    throw ListError{.fault = ListFault::header_unwritable, .error = error};
  }
  fd = list_fs::open(disk, kListPath, O_WRONLY | O_TRUNC | O_CLOEXEC);
  bool ok = fd >= 0 && disk.write(fd, kInitialList.data(), kInitialList.size()) ==
                           static_cast<ssize_t>(kInitialList.size());
  if (fd >= 0) ok = disk.close(fd) == 0 && ok;
  if (!ok || write_header(disk, initial) != 0) cannot_create();
  return initial;
}

// Removes the temporary headers that killed programs left, when no other
// program holds the lock (every header is written under it); otherwise a
// later start removes them.
void remove_temporaries_when_free(const ListDisk& disk) {
  int fd = list_fs::open(disk, kListPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  if (disk.flock(fd, LOCK_EX | LOCK_NB) == 0) remove_leftover_temporaries(disk);
  disk.close(fd);
}

// The header when it agrees with the list and counts it, judged in constant
// time (agreement.h); nullopt otherwise.
std::optional<Header> counting_header(const ListDisk& disk) {
  std::optional<Header> header = agreeing_header(disk);
  if (header && counts_canonical_list(disk, *header)) return header;
  return std::nullopt;
}

// The header start-up settles on, and whether the list is of canonical
// layout up to its last prime, so that ranks are found by offset.
struct Settled {
  Header header;
  bool canonical;
};

// Creates the files when either is missing, and returns their header once
// they agree and it counts the list.
Settled agreeing_list_files(const ListStore& store) {
  const ListDisk& disk = store.disk();
  bool list_missing = !exists(disk, kListPath);
  bool header_missing = !exists(disk, kHeaderPath);
  if (list_missing || header_missing) {
    if (std::optional<Header> created = create_list_files(list_missing, header_missing, store)) {
      return {*created, true};
    }
  }
  if (std::optional<Header> header = counting_header(disk)) return {*header, true};
  // Another program may be extending the list right now, and the list is
  // then normally ahead of its header. When the header's last prime stands
  // where its count puts it in a canonical list, the header counts a sound
  // start of the list, and the program that holds the lock counts the rest:
  // start from it without waiting. Otherwise wait for the lock, then look
  // again. A list that still disagrees is repaired; the repair also reads
  // through a list with other white space between its primes, which it
  // leaves as it is, and a list whose header has a wrong count, which it
  // counts anew.
  ListFile list(ListFile::Mode::read_append, store);
  ListLock lock(list);
  if (!lock.try_take()) {
    if (std::optional<Header> header = read_header(disk);
        header && last_at_its_offset(disk, *header)) {
      return {*header, true};
    }
    lock.take();  // released as `list` closes
  }
  if (std::optional<Header> header = counting_header(disk)) return {*header, true};
  const Header repaired = repair_list(list);
  return {repaired, counts_canonical_list(disk, repaired)};
}

}  // namespace

Header prepare_list_files(ListStore& store) {
  // Until the list is found canonical, its readers heal nothing.
  const ListStore starting(store.events(), store.disk(), store.clock());
  const Settled settled = agreeing_list_files(starting);
  // Ranks are found by offset for the whole run only in a list of canonical
  // layout; any other is read from its start.
  store.set_canonical(settled.canonical);
  remove_temporaries_when_free(store.disk());
  return settled.header;
}
