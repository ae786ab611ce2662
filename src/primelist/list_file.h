// The one class in front of liste1.txt: its reader (list_reader.h) with the
// healing of damage it meets and the memory of the checks of its primes
// (checked_reading.h reads them), and its appends. A unit of work (unit.h)
// holds its lock and its header bookkeeping; start-up takes the lock alone
// (list_lock.h); growth appends many primes at a time (bulk_append.h). No
// buffer grows with the list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "primelist/header.h"
#include "primelist/list_appender.h"
#include "primelist/list_events.h"
#include "primelist/list_reader.h"
#include "primelist/list_store.h"
#include "primelist/prime_checks.h"
#include "sieve/prime_stream.h"

// What reads the list's first bytes from another thread (the extension's
// window sieved ahead, suivant.h): the list makes it settle before those
// bytes change, and destroys it before it frees them.
class PrefixUser {
 public:
  virtual ~PrefixUser() = default;
  // Waits until nothing reads the first bytes any more.
  virtual void settle() = 0;
};

class CheckedReading;

class ListFile : public PrimeStream {
 public:
  enum class Mode { read_only, read_append };
  // Opens liste1.txt, read point at offset 0; a ListError when it cannot be
  // opened. What the list does of its own (waiting for the lock, growing,
  // healing) is reported to the store's events, and it reads the list in
  // the layout the store found.
  ListFile(Mode mode, const ListStore& store);
  // Every way out passes here: the appends reach the file; when a unit of
  // work is still open (its end failed), the header is then rewritten to
  // count exactly those that reached it, as on the unit's way out; and only
  // then is a lock held here released.
  ~ListFile() override;
  ListFile(const ListFile&) = delete;
  ListFile& operator=(const ListFile&) = delete;

  // --- Reading -----------------------------------------------------------
  // Moves the read point to a byte offset (0: first prime, 4: third prime).
  void seek(int64_t offset) { reader_.seek(offset); }
  // Whether the reader keeps the list's start for later rereads
  // (ListReader::keep_prefix); a reading that passes once does without.
  void keep_start(bool keep) { reader_.keep_prefix(keep); }
  // Reads the next number. False at the end of the file. Anything but
  // numbers below 2^63 separated by white space is damage: in a list of
  // canonical layout it is healed (heal.h) and the number read again;
  // otherwise a ListError is thrown. A failed read throws one too
  // (file_error.h). Appended primes are seen as soon as the reader reaches
  // them.
  bool next(int64_t& value) override;
  // Reads the next number as the reader finds it: damage is reported, never
  // healed nor thrown (the repair judges it).
  ListReader::Read next_found(int64_t& value) { return reader_.next(value); }
  // Like next(), for places where the header promises that a prime follows:
  // the end of the file is a damaged-file error too.
  int64_t next_listed();
  // Makes the reader take `end` for the end of the file (the repair stops
  // before what a crash left at its end); -1 lifts the limit.
  void stop_at(int64_t end);
  // Byte offset of the read point: just past the last digit of the number
  // read last, or the end of what could be read once next() returned false.
  int64_t tell() const { return reader_.tell(); }

  // --- Appending ---------------------------------------------------------
  // Appends the prime and one blank at the end of the file (buffered). The
  // first append of a unit of work first makes sure that the header can be
  // written, and throws a ListError with both files as they were when it
  // cannot. BulkAppend (bulk_append.h) appends many primes at a time.
  void append(int64_t prime);
  // Makes every append reach the file. A failed write throws a ListError,
  // with a header that counts only the primes that reached the file.
  void flush();

  // --- The unit of work's bookkeeping (unit.h) ---------------------------
  // NN1.txt is rewritten at least every kHeaderRefreshSeconds of long work
  // while a committed header waits, so that a program looking at it without
  // the lock sees the list grow.
  static constexpr double kHeaderRefreshSeconds = 0.25;
  // Appends are counted in NN1.txt at least this often: a kill then leaves
  // the next start at most this much growth to check (about 400,000 primes,
  // a few milliseconds), for a rename that costs a few dozen microseconds.
  static constexpr double kAppendsCountedSeconds = 0.01;

  // The user of the first bytes that this list keeps for as long as it is
  // open: the one that `make` (returning a std::unique_ptr<PrefixUser>)
  // makes the first time it is asked for.
  template <class Make>
  PrefixUser& prefix_user(Make make) {
    if (!prefix_user_) prefix_user_ = make();
    return *prefix_user_;
  }

  // The open liste1.txt, for what asks the system about it (its file system).
  int descriptor() const { return fd_; }
  // The disk the list is on (list_disk.h).
  const ListDisk& disk() const { return disk_; }
  // Where this list reports its events.
  ListEvents& events() const { return events_; }
  // Whether the list is read in its canonical layout (list_store.h).
  bool canonical() const { return canonical_; }

 private:
  friend class CheckedReading;  // heals through the list, and shares its first bytes
  // The lock, the commit and the way out are the unit's (unit.h), the lock
  // alone start-up's too (list_lock.h), and the appends in place growth's.
  friend class Unit;
  friend class ListLock;
  friend class BulkAppend;

  // Takes the exclusive lock on liste1.txt, reporting a wait to the events
  // when another program holds it. A lock the system refuses (ENOLCK...)
  // throws the ListError lock_refused (file_error.h).
  void lock();
  // Takes the lock when no other program holds it; false, without waiting
  // or reporting, when one does. A lock the system refuses throws, as above.
  bool try_lock();
  // Starts the bookkeeping of a unit of work, the lock held, on the list
  // that `header` counts (the unit decides on a repair first).
  void start_unit(Header header);
  // Forgets every byte read and every prime checked: the list was repaired
  // and may have lost a number read here.
  void forget_reading();
  // Ends the unit on a way out (an exception, the list's closing): the
  // appends reach the file, then the header counts them, then the lock is
  // released. A write that fails is reported to the events, never thrown.
  void end_on_the_way_out() noexcept;
  // Unit::commit, Unit::refresh_header_if_due (unit.h).
  void commit(Header header);
  void refresh_header_if_due();
  // Writes the header that a commit left waiting, then releases the lock;
  // appends that no commit counted are saved first, as on the way out.
  void end();
  // BulkAppend's (bulk_append.h).
  char* append_room();
  const char* append_full() const;
  void appended(const char* end, int64_t count, int64_t last);

  // Drops the bytes kept from earlier reads.
  void forget_read_bytes();
  // Makes the appends waiting in memory reach the file, for the reader that
  // caught up with them; false when there were none.
  bool catch_up();
  [[noreturn]] void damaged();
  void heal_from(int64_t rank);
  void check_header_writable();
  void count_appends_if_due();
  void save();
  void release();
  void write_committed_header();
  [[noreturn]] void write_failed();

  ListEvents& events_;
  const ListDisk& disk_;
  const Clock& clock_;
  const bool canonical_;
  int fd_ = -1;
  bool locked_ = false;
  bool active_ = false;  // between start_unit() and end(): the header is this unit's
  ListReader reader_;
  // The appends, with the count of the primes appended since header_.
  ListAppender appender_;
  // The header last read or written under the lock.
  Header header_;
  // Whether header_ waits to be written, whether NN1.txt then lags behind
  // primes of the list, and when NN1.txt was last written (monotonic clock).
  bool header_due_ = false;
  bool header_behind_ = false;
  double header_written_at_ = 0;
  // Whether the list may run ahead of NN1.txt: checked before the first
  // append after each rewrite of the header.
  bool header_checked_ = false;
  // Primes appended since the clock was last looked at: it is looked at
  // once every kAppendsBetweenClockLooks.
  static constexpr int64_t kAppendsBetweenClockLooks = 256;
  int64_t appended_since_clock_ = 0;
  // What the checked readings of this list found sound in this unit.
  PrimeChecks checks_;
  // Reads prefix_ from another thread: ~ListFile destroys it first.
  std::unique_ptr<PrefixUser> prefix_user_;
};
