// The program-end value.
#include "core/program_end.h"

#include <utility>

void end_program(int status, std::string sentence) {
  // Unwinding runs the callers' destructors, which exit() would skip.
  throw ProgramEnd{status, std::move(sentence)};
}
