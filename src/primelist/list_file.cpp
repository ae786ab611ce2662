// Buffered reading, appending and locking of liste1.txt, and the header
// bookkeeping that lets every way out leave the two files in agreement.
#include "primelist/list_file.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>

#include "core/clock.h"
#include "core/number_text.h"
#include "core/signals.h"
#include "primelist/agreement.h"
#include "primelist/file_error.h"
#include "primelist/file_system.h"
#include "primelist/heal.h"
#include "primelist/list_error.h"
#include "primelist/rank_offset.h"

namespace {

// liste1.txt opened for `mode`, or the ListError that says why it cannot be.
int open_list(const ListDisk& disk, ListFile::Mode mode) {
  const bool appending = mode == ListFile::Mode::read_append;
  int fd = list_fs::open(disk, kListPath, (appending ? (O_RDWR | O_APPEND) : O_RDONLY) | O_CLOEXEC);
  if (fd < 0)
    throw ListError{.fault = ListFault::cannot_open, .error = errno, .appending = appending};
  return fd;
}

}  // namespace

ListFile::ListFile(Mode mode, const ListStore& store)
    : events_(store.events()), disk_(store.disk()), clock_(store.clock()),
      canonical_(store.canonical()), fd_(open_list(disk_, mode)),
      reader_(disk_, fd_, [this] { return catch_up(); }), appender_(disk_, fd_) {}

ListFile::~ListFile() {
  // The second thread that reads the first bytes stops before they go.
  prefix_user_.reset();
  // Every way out passes here, the program's end included.
  end_on_the_way_out();
  events_.closed(fd_);
  disk_.close(fd_);
}

// --- Reading ---------------------------------------------------------------

void ListFile::forget_read_bytes() {
  if (prefix_user_) prefix_user_->settle();  // it may be reading them
  reader_.forget();
}

bool ListFile::catch_up() {
  if (!appender_.pending()) return false;
  flush();
  return true;
}

void ListFile::stop_at(int64_t end) {
  if (prefix_user_) prefix_user_->settle();  // it may be reading the bytes forgotten
  reader_.stop_at(end);
}

bool ListFile::next(int64_t& value) {
  for (;;) {
    const int64_t start = tell();
    switch (reader_.next(value)) {
      case ListReader::Read::number: return true;
      case ListReader::Read::end: return false;
      case ListReader::Read::damage: break;
    }
    // The number that follows `start` is damaged, or begins in the blank of
    // the one before: the healing starts with that one, and the reading
    // starts again where it stood.
    if (!canonical_) damaged();
    heal_from(rank_at_offset(start));
    seek(start);
  }
}

int64_t ListFile::next_listed() {
  int64_t value;
  if (!next(value)) damaged();
  return value;
}

// Damage that no healing mends: named by the offset where the reading stood.
void ListFile::damaged() { throw ListError{.fault = ListFault::damaged, .offset = tell()}; }

// Rewrites the wrong numbers from rank `rank` to the end of what the header
// counts (heal.h), then forgets the bytes read before. The lock is taken
// when it is free; a program that already holds it (this one, through
// another reader, or another program appending) never cuts the list below
// its header, and the healing only rewrites bytes inside the file.
void ListFile::heal_from(int64_t rank) {
  std::optional<Header> header = active_ ? std::optional<Header>(header_) : read_header(disk_);
  if (!header) damaged();
  const bool took_lock = !locked_ && disk_.flock(fd_, LOCK_EX | LOCK_NB) == 0;
  Healing healing = heal_list(disk_, std::max<int64_t>(rank, 1), header->count);
  if (took_lock) disk_.flock(fd_, LOCK_UN);
  if (healing.rewritten == 0) damaged();  // the damage lies outside what can be healed
  events_.healed(healing);
  forget_read_bytes();
}

// --- Appending -------------------------------------------------------------

void ListFile::append(int64_t prime) {
  char* text = append_room();
  text += write_decimal(static_cast<uint64_t>(prime), text);
  *text++ = ' ';
  appended(text, 1, prime);
  signals::poll();
}

char* ListFile::append_room() {
  if (!header_checked_) check_header_writable();
  if (appender_.needs_flush()) flush();
  return appender_.room();
}

const char* ListFile::append_full() const { return appender_.full(); }

void ListFile::appended(const char* end, int64_t count, int64_t last) {
  appender_.appended(end, count, last);
  events_.grew(header_.count + appender_.appended(), last);
  appended_since_clock_ += count;
  if (appended_since_clock_ >= kAppendsBetweenClockLooks) {
    appended_since_clock_ = 0;
    count_appends_if_due();
  }
}

// Long work appends for seconds before its operation commits: every
// kAppendsCountedSeconds the appends reach the file and then NN1.txt counts
// them, so that a kill leaves the next start's repair only the last moment's
// primes to check, and a program reading NN1.txt sees the list grow.
void ListFile::count_appends_if_due() {
  if (!active_ || appender_.appended() == 0 ||
      clock_.seconds() - header_written_at_ < kAppendsCountedSeconds) {
    return;
  }
  flush();
  // The operation keeps its own count of what it appended, and makes the
  // header its own when it commits.
  header_ = {header_.count + appender_.appended(), appender_.last_appended()};
  appender_.forget_counts();
  header_due_ = header_behind_ = true;
  write_committed_header();
}

void ListFile::flush() {
  if (!appender_.flush()) write_failed();
}

// A unit of work that could not count its primes in NN1.txt must not append
// any: it stops before its first append, both files as they were.
void ListFile::check_header_writable() {
  if (int error = header_write_check(disk_)) {
    throw ListError{.fault = ListFault::header_unwritable, .error = error};
  }
  header_checked_ = true;
}

// After a failed write: the header counts just the primes that reached the
// file, and the failure is thrown.
void ListFile::write_failed() {
  const int error = errno;
  const int64_t flushed = appender_.flushed();
  int header_error = 0;
  if (active_ && (flushed > 0 || header_due_)) {
    header_error = write_header(
        disk_, flushed > 0 ? Header{header_.count + flushed, appender_.last_flushed()} : header_);
  }
  appender_.forget_counts();
  header_due_ = false;
  throw ListError{.fault = ListFault::append_failed, .error = error, .header_error = header_error};
}

// --- Bookkeeping -----------------------------------------------------------

// Only EWOULDBLOCK says that another program holds the lock: a lock the
// system refuses (ENOLCK, EBADF...) is thrown as a refused lock, never taken
// for a wait or for a lock held.
void ListFile::lock() {
  if (try_lock()) return;
  events_.waiting_for_lock();
  signals::Waiting waiting;
  int locked;
  while ((locked = disk_.flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (locked != 0) lock_refused(errno);
  locked_ = true;
}

bool ListFile::try_lock() {
  locked_ = disk_.flock(fd_, LOCK_EX | LOCK_NB) == 0;
  if (!locked_ && errno != EWOULDBLOCK && errno != EINTR) lock_refused(errno);
  return locked_;
}

void ListFile::start_unit(Header header) {
  active_ = true;
  appender_.forget_counts();
  header_checked_ = false;
  header_due_ = header_behind_ = false;
  header_written_at_ = clock_.seconds();
  header_ = header;
  events_.unit_begun(fd_, header_);
}

void ListFile::forget_reading() {
  forget_read_bytes();
  checks_.reset();
}

void ListFile::commit(Header header) {
  flush();
  header_behind_ = header_behind_ || appender_.appended() > 0;
  header_ = header;
  appender_.forget_counts();
  header_due_ = true;
  refresh_header_if_due();
}

void ListFile::refresh_header_if_due() {
  if (header_due_ && clock_.seconds() - header_written_at_ >= kHeaderRefreshSeconds) {
    write_committed_header();
  }
}

// Writes header_, which counts only primes that reached the file.
void ListFile::write_committed_header() {
  if (int error = write_header(disk_, header_)) {
    bool behind = header_behind_;
    appender_.forget_counts();  // nothing the way out could count better
    header_due_ = header_behind_ = false;
    throw ListError{
        .fault = behind ? ListFault::primes_left_uncounted : ListFault::header_unwritable,
        .error = error};
  }
  header_due_ = header_behind_ = false;
  header_checked_ = false;
  header_written_at_ = clock_.seconds();
}

// Appends that no commit counted are saved as on the way out: they reach
// the file and NN1.txt counts them before the lock goes.
void ListFile::end() {
  if (appender_.appended() > 0) {
    save();
  } else if (header_due_) {
    write_committed_header();
  }
  release();
}

void ListFile::end_on_the_way_out() noexcept {
  try {
    if (active_) {
      save();
    } else {
      flush();
    }
  } catch (const ListError& error) {
    events_.failed_on_the_way_out(error);  // a write that failed on the way out
  }
  release();
}

void ListFile::release() {
  if (locked_) disk_.flock(fd_, LOCK_UN);
  locked_ = false;
  active_ = false;
}

void ListFile::save() {
  flush();
  const int64_t appended = appender_.appended();
  if (appended == 0 && !header_due_) return;
  const Header header = appended > 0 ? Header{header_.count + appended, appender_.last_appended()}
                                     : header_;
  if (int error = write_header(disk_, header)) {
    events_.unsaved(ListError{.fault = ListFault::primes_left_uncounted, .error = error});
  }
  appender_.forget_counts();
  header_due_ = false;
}
