// The counters of -fsanitize=fuzzer fill one section, whose bounds the linker
// names. This file is built without coverage itself: its references to those
// names would clash with the ones the compiler adds to every covered file.
#include "child_coverage.h"

#include <algorithm>
#include <cstring>

extern uint8_t counters_begin[] __asm__("__start___sancov_cntrs");
extern uint8_t counters_end[] __asm__("__stop___sancov_cntrs");

namespace child_coverage {

size_t size() { return static_cast<size_t>(counters_end - counters_begin); }

void save(uint8_t* to) { std::memcpy(to, counters_begin, size()); }

void merge(const uint8_t* from) {
  for (size_t i = 0; i < size(); ++i) counters_begin[i] = std::max(counters_begin[i], from[i]);
}

}  // namespace child_coverage
