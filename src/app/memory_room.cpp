#include "app/memory_room.h"

#include <cstdlib>

namespace {

// More than the runtime's reserve for exceptions, and above malloc's
// threshold for a mapping of its own, so that the probe gives it back.
constexpr size_t kProbeBytes = size_t(256) << 10;

// The stack grows into new address space the first time the program goes
// deeper than ever before, and under an address-space limit (ulimit -v)
// that growth fails with a crash, not a want of memory: the unwinding of a
// want of memory (a thread that cannot start, say) goes deeper than the
// work did. The stack's mapping is grown by this much at once, where the
// room was just found, and is then kept for the whole run.
constexpr size_t kStackBytes = size_t(256) << 10;

// Touches the lowest byte of a frame of kStackBytes: the stack's mapping
// reaches down to it from then on; one page of it is used.
[[gnu::noinline]] void reserve_stack() {
  char frame[kStackBytes];
  frame[0] = 0;
  asm volatile("" : : "r"(frame) : "memory");  // the store is kept
}

}  // namespace

bool room_to_report_memory() {
  void* probe = std::malloc(kProbeBytes + kStackBytes);
  if (probe == nullptr) return false;
  std::free(probe);
  reserve_stack();
  return true;
}
