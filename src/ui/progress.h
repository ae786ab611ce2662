// The progress line: when standard error is a terminal and a computation has
// run for about a second without writing to standard output, one line on
// standard error says what it is doing, refreshed a few times a second and
// erased when the work ends: how far a scan of a range has got, or else the
// list's size (primes and bytes on disk), its last prime and how fast it
// grows. Nothing of it ever goes to standard output.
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

// The descriptor of the list file whose size on disk the line shows, from
// the start of a unit of work; forget_list(fd) when that file is closed.
void watch_list(int fd);
void forget_list(int fd);

// While one lives, the line tells how far a scan of a range has got, as a
// percentage, with the list's size after it.
class RangeScan {
 public:
  RangeScan();
  ~RangeScan();
  RangeScan(const RangeScan&) = delete;
  RangeScan& operator=(const RangeScan&) = delete;
  // The part of the range done, from 0 to 1.
  void reached(double fraction);
};

// While one lives, the list's growth has a known end: the line tells the
// value it grows to and how far it has got, as a percentage of the numbers
// between where it started and that value.
class GrowthTarget {
 public:
  GrowthTarget(int64_t start, int64_t target);
  ~GrowthTarget();
  GrowthTarget(const GrowthTarget&) = delete;
  GrowthTarget& operator=(const GrowthTarget&) = delete;
};

// While one lives, the line tells that the factors of a number of `digits`
// digits are being sought, and for how long.
class FactorSearch {
 public:
  explicit FactorSearch(long digits);
  ~FactorSearch();
  FactorSearch(const FactorSearch&) = delete;
  FactorSearch& operator=(const FactorSearch&) = delete;
};

}  // namespace progress
