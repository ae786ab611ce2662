// The console: a fixed output buffer written to file descriptor 1 and a line
// reader over file descriptor 0 with its own buffer. Neither grows with the
// amount of text, except the line being read. While a test has redirected
// them, output goes to a string and lines come from a string.
#include "ui/console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/big_decimal.h"
#include "core/number_text.h"
#include "core/signals.h"

namespace console {

void Writer::write_all(const char* data, size_t size) {
  if (captured_ != nullptr) {
    captured_->append(data, size);
    return;
  }
  while (size > 0) {
    ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    // Nobody reads the output any more (a pipe into `head` that has ended):
    // the program ends as a SIGPIPE would end it, its list saved.
    if (n < 0 && errno == EPIPE) signals::raise(SIGPIPE);
    if (n <= 0) {
      // Standard output is gone: nobody is left to read it. Unless the
      // reader went, the program ends at its next safe point.
      const int error = n < 0 ? errno : ENOSPC;
      if (error_ == 0) error_ = error;
      if (error != EPIPE) signals::output_lost(error);
      return;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

Writer& Writer::operator<<(std::string_view text) {
  if (text.empty()) return *this;  // an empty view may have no data at all
  if (text.size() > kBytes - length_) {
    flush();
    if (text.size() >= kBytes) {
      write_all(text.data(), text.size());
      return *this;
    }
  }
  std::memcpy(buffer_ + length_, text.data(), text.size());
  length_ += text.size();
  return *this;
}

Writer& Writer::operator<<(long long value) {
  char digits[21];
  char* p = digits;
  uint64_t magnitude = static_cast<uint64_t>(value);
  if (value < 0) {
    *p++ = '-';
    magnitude = 0 - magnitude;
  }
  p += write_decimal(magnitude, p);
  return *this << std::string_view(digits, static_cast<size_t>(p - digits));
}

Writer& Writer::operator<<(const NTL::ZZ& value) {
  const std::string text = big_to_decimal(value);
  return *this << std::string_view(text);
}

char* Writer::room(size_t bytes) {
  if (bytes > kBytes - length_) flush();
  return buffer_ + length_;
}

void Writer::wrote(const char* end) { length_ = static_cast<size_t>(end - buffer_); }

void Writer::flush() {
  if (length_ > 0 && captured_ == nullptr) progress_.activity();
  write_all(buffer_, length_);
  length_ = 0;
}

void Writer::capture(std::string* output) {
  flush();
  captured_ = output;
}

// Refills the input buffer; false at end of input. What waits in the output
// buffer goes out before the program waits for input.
bool Console::fill() {
  if (redirected_) return false;  // the whole redirected input is loaded at once
  out_.flush();
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, in_buffer_, kInBytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    in_data_ = in_buffer_;
    in_pos_ = 0;
    in_length_ = static_cast<size_t>(n);
    return true;
  }
}

// Reads one line from the input buffer; false at end of input.
bool Console::read_buffered(std::string& line) {
  line.clear();
  bool got_bytes = false;
  for (;;) {
    // A last line may lack its line end.
    if (in_pos_ == in_length_ && !fill()) return got_bytes;
    got_bytes = true;
    const char* start = in_data_ + in_pos_;
    const void* end = std::memchr(start, '\n', in_length_ - in_pos_);
    if (end != nullptr) {
      size_t size = static_cast<size_t>(static_cast<const char*>(end) - start);
      line.append(start, size);
      in_pos_ += size + 1;
      return true;
    }
    line.append(start, in_length_ - in_pos_);
    in_pos_ = in_length_;
  }
}

// A line read, without one final carriage return, counted.
void Console::count_line(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++lines_returned_;
}

void Console::discard_typeahead() {
  if (redirected_ || !::isatty(STDIN_FILENO)) return;
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  in_pos_ = in_length_;
}

bool Console::ask(std::string_view prompt, std::string& line) {
  // The line editor draws the prompt's last line itself, so that it knows
  // where the typed text starts.
  const bool editing = !redirected_ && line_editor::enabled();
  const size_t cut = editing ? prompt.rfind('\n') + 1 : prompt.size();
  out_ << prompt.substr(0, cut);
  out_.flush();
  progress_.activity();
  // What is typed shows while the program waits for it, and only then.
  modes_.echo(true);
  {
    // Waiting for a line: an interruption now ends the program at once;
    // at the line editor's prompt Ctrl-C only clears the line.
    signals::Waiting waiting(editing);
    if (!(editing ? editor_.read(prompt.substr(cut), line) : read_buffered(line))) {
      // Ctrl-D: the shell's prompt comes back on a line of its own.
      if (editing) out_ << "\n";
      return false;
    }
  }
  modes_.echo(false);
  count_line(line);
  // The quiet time before a progress line starts when the line arrives: the
  // time the user took to type it was no computation.
  progress_.activity();
  return true;
}

bool Console::read_record(std::string& line) {
  {
    signals::Waiting waiting;
    if (!read_buffered(line)) return false;
  }
  count_line(line);
  return true;
}

bool Console::person_at_terminal() const {
  static const bool person = ::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1;
  return person && !redirected_;
}

void Console::tell(std::string_view text) const {
  if (person_at_terminal()) say(text);
}

void Console::redirect(std::string_view input, std::string* output) {
  out_.capture(output);
  redirected_ = output != nullptr;
  redirected_input_.assign(redirected_ ? input : std::string_view());
  in_data_ = redirected_ ? redirected_input_.data() : in_buffer_;
  in_pos_ = 0;
  in_length_ = redirected_ ? redirected_input_.size() : 0;
}

void say(std::string_view text) {
  std::string line(text);
  line += '\n';
  for (std::string_view rest = line; !rest.empty();) {
    const ssize_t n = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a word that cannot be said is simply not said
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace console
