// The console: one buffered writer for everything the program prints and one
// line reader for everything it reads, with the progress line and the
// terminal's modes they keep in step. The writer is flushed before every
// read, so a prompt never waits on unflushed output. main owns the one
// Console of a run and hands it to what prints or reads; tests make their
// own, swap both ends for strings and run a dialogue in-process.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/terminal_modes.h"
#include "ui/line_editor.h"
#include "ui/progress.h"

namespace console {

class Writer {
 public:
  explicit Writer(progress::Line& progress) : progress_(progress) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  Writer& operator<<(std::string_view text);
  Writer& operator<<(const char* text) { return *this << std::string_view(text); }
  Writer& operator<<(char c) { return *this << std::string_view(&c, 1); }
  Writer& operator<<(int value) { return *this << static_cast<long long>(value); }
  Writer& operator<<(long value) { return *this << static_cast<long long>(value); }
  Writer& operator<<(long long value);
  Writer& operator<<(const NTL::ZZ& value);
  // Text built in place: room for `bytes` bytes (at most kRoom) at the end
  // of the buffer, flushed first when needed, then the end of what was
  // written there.
  static constexpr size_t kRoom = 1 << 15;
  char* room(size_t bytes);
  void wrote(const char* end);
  // Sends everything buffered to its destination.
  void flush();

  // Why a write to standard output failed (its errno), or 0 while none has:
  // what was written then is lost.
  int error() const { return error_; }
  // Appends everything written to `*output` instead of standard output from
  // now on; nullptr: standard output again.
  void capture(std::string* output);

 private:
  static constexpr size_t kBytes = 1 << 16;
  static_assert(kRoom <= kBytes);

  void write_all(const char* data, size_t size);

  char buffer_[kBytes];
  size_t length_ = 0;
  std::string* captured_ = nullptr;  // destination of the output while redirected
  int error_ = 0;                    // why a write to standard output first failed
  progress::Line& progress_;         // erased before output shows
};

class Console {
 public:
  Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The program's standard output.
  Writer& out() { return out_; }

  // The progress line on standard error, and the terminal's modes.
  progress::Line& progress() { return progress_; }
  TerminalModes& modes() { return modes_; }

  // When standard input is a terminal, discards what was typed ahead and
  // not read yet, so that a prompt is answered only by what follows it.
  // Input from a pipe or a file is never discarded.
  void discard_typeahead();

  // Reads one line without its line end (and without one final carriage
  // return); a line may be of any length and may hold NUL bytes. Flushes
  // out() first. Returns false at end of input.
  bool read_line(std::string& line) { return ask({}, line); }

  // Reads one line of data as read_line does, without a prompt: the output
  // is flushed only before the program waits for more input, so that
  // answers to many lines at hand go out in large writes.
  bool read_record(std::string& line);

  // Writes `prompt` and reads one line as read_line does. When standard
  // input and output are terminals, the line can be edited and earlier
  // lines recalled (ui/line_editor.h); the prompt's bytes are the same
  // either way.
  bool ask(std::string_view prompt, std::string& line);

  // True when standard input and standard error are both terminals: a
  // person types the answers and reads what goes wrong (never while
  // redirected).
  bool person_at_terminal() const;

  // Tells that person something on standard error: `text` and a line feed
  // (why a line was refused, or that a computation was stopped). Nothing is
  // written unless person_at_terminal().
  void tell(std::string_view text) const;

  // Why a write to standard output failed (its errno), or 0 while none has.
  int output_error() const { return out_.error(); }

  // How many lines read_line and ask have returned so far.
  uint64_t lines_read() const { return lines_returned_; }

  // Tests: read lines from `input` and append everything written to
  // `*output` instead of the standard streams; nullptr output restores the
  // standard ones.
  void redirect(std::string_view input, std::string* output);

 private:
  static constexpr size_t kInBytes = 1 << 16;

  bool fill();
  bool read_buffered(std::string& line);
  void count_line(std::string& line);

  progress::Line progress_;
  TerminalModes modes_;
  Writer out_{progress_};
  line_editor::Editor editor_;
  char in_buffer_[kInBytes];
  std::string redirected_input_;
  bool redirected_ = false;
  const char* in_data_ = in_buffer_;  // unread input is in_data_[in_pos_, in_length_)
  size_t in_pos_ = 0;
  size_t in_length_ = 0;
  uint64_t lines_returned_ = 0;
};

// Writes `text` and a line feed on standard error, unbuffered, whoever
// reads it: the program's reports and the sentence it ends with. Nothing
// more can be said when standard error is closed.
void say(std::string_view text);

}  // namespace console
