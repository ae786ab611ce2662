// The progress line: when standard error is a terminal and a computation has
// run for about a second without writing to standard output, one line on
// standard error shows the list's size, its last prime and how fast it grows,
// refreshed a few times a second and erased when the work ends. Nothing of it
// ever goes to standard output.
#pragma once

#include <cstdint>
#include <memory>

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

// While one lives, a thread of its own keeps the progress line saying that a
// count is running and for how long: the count is one library call, which
// reaches no safe point where the clock could be heard.
class CountLine {
 public:
  CountLine();
  ~CountLine();
  CountLine(const CountLine&) = delete;
  CountLine& operator=(const CountLine&) = delete;

 private:
  struct Clock;
  std::unique_ptr<Clock> clock_;
};

}  // namespace progress
