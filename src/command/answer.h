// The numbers of the commands' answers, written to the console's one
// buffered writer, built in place.
#pragma once

#include <cstdint>

#include "core/number_text.h"
#include "ui/console.h"

// The digits of `value` (never negative).
inline void answer_digits(console::Writer& out, int64_t value) {
  char* at = out.room(20);
  out.wrote(at + write_decimal(static_cast<uint64_t>(value), at));
}

// `value` on a line of its own.
inline void answer_line(console::Writer& out, int64_t value) {
  answer_digits(out, value);
  out << '\n';
}
