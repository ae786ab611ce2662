#include "app/memory_room.h"

#include <cstdlib>

namespace {

// More than the runtime's reserve for exceptions, and above malloc's
// threshold for a mapping of its own, so that the probe gives it back.
constexpr size_t kProbeBytes = size_t(256) << 10;

}  // namespace

bool room_to_report_memory() {
  void* probe = std::malloc(kProbeBytes);
  if (probe == nullptr) return false;
  std::free(probe);
  return true;
}
