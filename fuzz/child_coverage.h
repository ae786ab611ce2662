// libFuzzer's coverage of code that runs in a forked child. The child's
// counters are copies, lost when it ends: it saves them into memory shared
// with the parent, which merges them into its own, so that what the child
// runs guides the fuzzing like the rest.
#pragma once

#include <cstddef>
#include <cstdint>

namespace child_coverage {

// Number of coverage counters in this binary.
size_t size();

// Child: copies its counters to `to` (size() bytes).
void save(uint8_t* to);

// Parent: raises each of its counters to the child's value saved in `from`.
void merge(const uint8_t* from);

}  // namespace child_coverage
