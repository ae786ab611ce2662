// The program-end value and the ends deferred by destructors.
#include "core/program_end.h"

#include <utility>

namespace {

std::optional<ProgramEnd> g_deferred;

}  // namespace

void end_program(int status, std::string sentence) {
  throw ProgramEnd{status, std::move(sentence)};
}

void defer_end(ProgramEnd end) { g_deferred = std::move(end); }

std::optional<ProgramEnd> take_deferred_end() { return std::exchange(g_deferred, std::nullopt); }
