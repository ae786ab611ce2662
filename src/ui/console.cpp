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
#include "core/terminal_modes.h"
#include "ui/line_editor.h"
#include "ui/progress.h"

namespace console {
namespace {

constexpr size_t kOutBytes = 1 << 16;
constexpr size_t kInBytes = 1 << 16;
static_assert(Writer::kRoom <= kOutBytes);

char out_buf[kOutBytes];
size_t out_len = 0;
std::string* captured = nullptr;  // destination of the output while redirected

char in_buf[kInBytes];
std::string redirected_input;
bool redirected = false;
const char* in_data = in_buf;  // unread input is in_data[in_pos, in_len)
size_t in_pos = 0;
size_t in_len = 0;
uint64_t lines_returned = 0;
int output_errno = 0;  // why a write to standard output first failed

void write_all(const char* data, size_t size) {
  if (captured != nullptr) {
    captured->append(data, size);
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
      if (output_errno == 0) output_errno = error;
      if (error != EPIPE) signals::output_lost(error);
      return;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Refills the input buffer; false at end of input. What waits in the output
// buffer goes out before the program waits for input.
bool fill() {
  if (redirected) return false;  // the whole redirected input is loaded at once
  out().flush();
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, in_buf, kInBytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    in_data = in_buf;
    in_pos = 0;
    in_len = static_cast<size_t>(n);
    return true;
  }
}

// Reads one line from the input buffer; false at end of input.
bool read_buffered(std::string& line) {
  line.clear();
  bool got_bytes = false;
  for (;;) {
    if (in_pos == in_len && !fill()) return got_bytes;  // a last line may lack its line end
    got_bytes = true;
    const char* start = in_data + in_pos;
    const void* end = std::memchr(start, '\n', in_len - in_pos);
    if (end != nullptr) {
      size_t size = static_cast<size_t>(static_cast<const char*>(end) - start);
      line.append(start, size);
      in_pos += size + 1;
      return true;
    }
    line.append(start, in_len - in_pos);
    in_pos = in_len;
  }
}

// A line read, without one final carriage return, counted.
void count_line(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++lines_returned;
}

}  // namespace

Writer& Writer::operator<<(std::string_view text) {
  if (text.empty()) return *this;  // an empty view may have no data at all
  if (text.size() > kOutBytes - out_len) {
    flush();
    if (text.size() >= kOutBytes) {
      write_all(text.data(), text.size());
      return *this;
    }
  }
  std::memcpy(out_buf + out_len, text.data(), text.size());
  out_len += text.size();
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
  if (bytes > kOutBytes - out_len) flush();
  return out_buf + out_len;
}

void Writer::wrote(const char* end) { out_len = static_cast<size_t>(end - out_buf); }

void Writer::flush() {
  if (out_len > 0 && captured == nullptr) progress::activity();
  write_all(out_buf, out_len);
  out_len = 0;
}

Writer& out() {
  static Writer writer;
  return writer;
}

void discard_typeahead() {
  if (redirected || !::isatty(STDIN_FILENO)) return;
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  in_pos = in_len;
}

bool read_line(std::string& line) { return ask({}, line); }

bool ask(std::string_view prompt, std::string& line) {
  // The line editor draws the prompt's last line itself, so that it knows
  // where the typed text starts.
  const bool editing = !redirected && line_editor::enabled();
  const size_t cut = editing ? prompt.rfind('\n') + 1 : prompt.size();
  out() << prompt.substr(0, cut);
  out().flush();
  progress::activity();
  // What is typed shows while the program waits for it, and only then.
  terminal_modes::echo(true);
  {
    // Waiting for a line: an interruption now ends the program at once;
    // at the line editor's prompt Ctrl-C only clears the line.
    signals::Waiting waiting(editing);
    if (!(editing ? line_editor::read(prompt.substr(cut), line) : read_buffered(line))) {
      // Ctrl-D: the shell's prompt comes back on a line of its own.
      if (editing) out() << "\n";
      return false;
    }
  }
  terminal_modes::echo(false);
  count_line(line);
  // The quiet time before a progress line starts when the line arrives: the
  // time the user took to type it was no computation.
  progress::activity();
  return true;
}

bool read_record(std::string& line) {
  {
    signals::Waiting waiting;
    if (!read_buffered(line)) return false;
  }
  count_line(line);
  return true;
}

bool person_at_terminal() {
  static const bool person = ::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1;
  return person && !redirected;
}

void tell(std::string_view text) {
  if (person_at_terminal()) say(text);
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

uint64_t lines_read() { return lines_returned; }

int output_error() { return output_errno; }

void redirect(std::string_view input, std::string* output) {
  out().flush();
  captured = output;
  redirected = output != nullptr;
  redirected_input.assign(redirected ? input : std::string_view());
  in_data = redirected ? redirected_input.data() : in_buf;
  in_pos = 0;
  in_len = redirected ? redirected_input.size() : 0;
}

}  // namespace console
