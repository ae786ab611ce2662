// Seconds on the monotonic clock, for the intervals of the progress line and
// of the header's rewrites: never set back, whatever happens to the date.
#pragma once

#include <time.h>

inline double monotonic_seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
