// The progress line: when standard error is a terminal and a computation has
// run for about a second without writing to standard output, one line on
// standard error shows the list's size, its last prime and how fast it grows,
// refreshed a few times a second and erased when the work ends. Nothing of it
// ever goes to standard output.
#pragma once

#include <cstdint>

namespace progress {

// True when standard error is a terminal (decided once).
bool enabled();

// Called on every clock tick, at a safe point of a computation.
void tick();

// Standard output was written or a line was read: the work shows itself or
// is over, so the progress line is erased and the quiet time starts again.
void activity();

// What the line reports; the list being extended keeps it up to date.
void set_list(int64_t count, int64_t last);

}  // namespace progress
