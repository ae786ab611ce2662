// The one seam in front of liste1.txt: a fast buffered reader, buffered
// appends, the exclusive lock and the header bookkeeping of one operation.
// The start of the file stays in a fixed buffer across rewinds (the file only
// grows, so its prefix never changes); nothing grows with the list.
#pragma once

#include <cstdint>
#include <memory>

#include "primelist/header.h"

class ExtensionWindow;  // the next primes found ahead by suivant (suivant.h)

class ListFile {
 public:
  enum class Mode { read_only, read_append };
  // Opens liste1.txt; reports a clear error and ends the program (status 2)
  // when it cannot be opened. The read point starts at offset 0.
  explicit ListFile(Mode mode);
  ~ListFile();
  ListFile(const ListFile&) = delete;
  ListFile& operator=(const ListFile&) = delete;

  // --- Reading -----------------------------------------------------------
  // Moves the read point to a byte offset (0: first prime, 4: third prime).
  void seek(int64_t offset);
  // Reads the next number from the read point. Returns false at the end of
  // the file; ends the program with a damaged-file error (status 2) when the
  // file holds anything but numbers separated by white space.
  bool next(int64_t& value);
  // Like next(), but the end of the file is a damaged-file error too: used
  // where the header promises that more primes follow.
  int64_t next_listed();

  // --- Appending ---------------------------------------------------------
  // Appends the prime and one blank at the end of the file (buffered; the
  // reader sees appended primes as soon as it reaches them).
  void append(int64_t prime);
  // Makes every append reach the file. A failed write ends the program
  // (status 2) with a header that counts only what reached the file.
  void flush();

  // --- One operation's bookkeeping ------------------------------------------
  // Takes the exclusive lock on liste1.txt (saying once on standard error
  // that it waits, when another program holds it) and reads the header
  // afresh. A missing or unreadable header is a damaged-file error.
  Header begin();
  // Flushes the appends, makes them durable and rewrites the header with
  // `header`. The lock stays held.
  void commit(Header header);
  // Releases the lock taken by begin().
  void end();
  // Called by every way out of the program: flushes the appends and, when
  // primes were appended since the last commit, rewrites the header to count
  // exactly the primes that reached the file.
  static void save_active();

  ExtensionWindow& extension();

 private:
  bool fill();
  bool write_all(const char* data, int64_t size, int64_t& written);

  int fd_ = -1;
  bool writable_ = false;
  bool locked_ = false;
  // Bytes already in the file; appends beyond it wait in pending_.
  int64_t file_size_ = 0;
  // Read buffer: bytes [buf_start_, buf_start_ + buf_len_) of the file.
  std::unique_ptr<char[]> prefix_;   // the first kPrefixBytes of the file
  int64_t prefix_len_ = 0;
  std::unique_ptr<char[]> buf_;
  int64_t buf_start_ = 0;
  int64_t buf_len_ = 0;
  const char* cur_ = nullptr;        // read point inside the current buffer
  const char* lim_ = nullptr;
  int64_t cur_base_ = 0;             // file offset of the current buffer's start
  // Pending appends.
  std::unique_ptr<char[]> pending_;
  int64_t pending_len_ = 0;
  // Bookkeeping for a safe exit: the header last read or written, and the
  // primes appended since.
  Header base_;
  int64_t appended_ = 0;
  int64_t last_appended_ = 0;
  std::unique_ptr<ExtensionWindow> extension_;
};
