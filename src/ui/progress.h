// The progress line: when standard error is a terminal and a computation has
// run for about a second without writing to standard output, one line on
// standard error says what it is doing, refreshed a few times a second and
// erased when the work ends. When the work knows its end (a growth to a rank
// or a value, a scan of a range, a count by formula), the line tells that end,
// how far the work has got and the time left; otherwise the list's size
// (primes and bytes on disk), its last prime and how fast it grows. Nothing
// of it ever goes to standard output.
#pragma once

#include <cstdint>
#include <string>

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

// While one lives, a count by formula runs (in a child process, so that the
// clock is heard): the line tells the time the cost rule expects it to take
// and the time spent so far.
class FormulaCount {
 public:
  explicit FormulaCount(double expected_seconds);
  ~FormulaCount();
  FormulaCount(const FormulaCount&) = delete;
  FormulaCount& operator=(const FormulaCount&) = delete;
};

// The descriptor of the list file whose size on disk the line shows, from
// the start of a unit of work; forget_list(fd) when that file is closed.
void watch_list(int fd);
void forget_list(int fd);

// While one lives, the line tells how far a scan of a range has got, as a
// percentage, with an estimate of the time left and the list's size.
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
// value (or, `by_rank`, the rank) it grows to, how far it has got as a
// percentage of the way from `start`, and an estimate of the time left.
class GrowthTarget {
 public:
  GrowthTarget(int64_t start, int64_t target, bool by_rank);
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

// "12 s", "3 min", "1 h 05 min": a time in the line's words.
std::string duration(double seconds);

// "reste environ 12 s", "3 min", "1 h 05 min": the time left when a
// fraction `done` of the work took `elapsed` seconds; empty while too little
// is done to tell.
std::string time_left(double done, double elapsed);

}  // namespace progress
