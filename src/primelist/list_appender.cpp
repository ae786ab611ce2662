// The appends: a fixed buffer written to the end of the file, and after a
// failed write, the count of the primes that reached it.
#include "primelist/list_appender.h"

#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "core/number_text.h"

ListAppender::ListAppender(const ListDisk& disk, int fd)
    : disk_(disk), fd_(fd), pending_(std::make_unique_for_overwrite<char[]>(kPendingBytes)) {}

void ListAppender::appended(const char* end, int64_t count, int64_t last) {
  pending_len_ = end - pending_.get();
  appended_ += count;
  last_appended_ = last;
}

bool ListAppender::flush() {
  int64_t written = 0;
  while (written < pending_len_) {
    ssize_t got = disk_.write(fd_, pending_.get() + written,
                              static_cast<size_t>(pending_len_ - written));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      const int error = errno;
      count_what_reached_the_file(written);
      errno = error;
      return false;
    }
    written += got;
  }
  pending_len_ = 0;
  flushed_ = appended_;
  last_flushed_ = last_appended_;
  return true;
}

// Counts the primes whose bytes all reached the file and cuts off a partly
// written one.
void ListAppender::count_what_reached_the_file(int64_t written) {
  const char* text = pending_.get();
  int64_t complete = 0;
  int64_t end_of_complete = 0;
  for (int64_t i = 0; i < written; ++i) {
    if (text[i] == ' ') {
      ++complete;
      end_of_complete = i + 1;
    }
  }
  if (complete > 0) {
    size_t pos = 0;
    std::string_view done(text, static_cast<size_t>(end_of_complete));
    int64_t value = 0;
    while (parse_number(done, pos, value)) last_flushed_ = value;
  }
  flushed_ += complete;
  if (written > end_of_complete) {
    struct stat info;
    if (disk_.fstat(fd_, info) == 0 &&
        disk_.ftruncate(fd_, info.st_size - (written - end_of_complete)) != 0) {
      // The start-up repair removes the cut-off number.
    }
  }
  pending_len_ = 0;
}
