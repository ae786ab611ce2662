// Seconds on the monotonic clock, for the intervals of the progress line and
// of the header's rewrites: never set back, whatever happens to the date. The
// list files read it through a Clock, which a test may stop.
#pragma once

#include <time.h>

inline double monotonic_seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The monotonic clock behind a seam; this one is the real clock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double seconds() const { return monotonic_seconds(); }
};

// The program's clock: the real one.
inline const Clock& system_clock() {
  static const Clock clock;
  return clock;
}
