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
#include <functional>
#include <string>
#include <utility>

namespace progress {

// True when standard error is a terminal (decided once).
bool enabled();

class RangeScan;
class GrowthTarget;
class FactorSearch;
class FormulaCount;

// The line and what it reports; main owns the one of a run.
class Line {
 public:
  // Called on every clock tick, at a safe point of a computation.
  void tick();

  // Standard output was written or a line was read: the work shows itself
  // or is over, so the line is erased and the quiet time starts again.
  void activity();

  // What the line reports; the list being extended keeps it up to date.
  void set_list(int64_t count, int64_t last) {
    count_ = count;
    last_ = last;
  }

  // The list file whose size on disk the line shows, from the start of a
  // unit of work: its descriptor, and what gives its size in bytes (-1 when
  // it cannot be known); forget_list(fd) when that file is closed.
  void watch_list(int fd, std::function<int64_t()> size_on_disk) {
    list_fd_ = fd;
    list_size_ = std::move(size_on_disk);
  }
  void forget_list(int fd) {
    if (list_fd_ == fd) {
      list_fd_ = -1;
      list_size_ = nullptr;
    }
  }

 private:
  friend RangeScan;
  friend GrowthTarget;
  friend FactorSearch;
  friend FormulaCount;

  void describe(double t);
  void draw(const std::string& full, const std::string& brief);
  std::string disk_size() const;

  bool shown_ = false;
  double quiet_since_ = 0;  // last output or input
  int64_t count_ = 0;
  int64_t last_ = 0;
  int64_t rate_count_ = 0;  // the count at the previous refresh
  double rate_time_ = 0;
  int list_fd_ = -1;  // the list file whose size is shown; -1: none
  std::function<int64_t()> list_size_;
  bool scanning_ = false;  // a RangeScan lives
  double scan_fraction_ = 0;
  double scan_since_ = 0;
  int64_t target_start_ = 0;  // a GrowthTarget lives when target_ > 0
  int64_t target_ = 0;
  bool target_by_rank_ = false;
  double target_since_ = 0;
  long factor_digits_ = 0;  // a FactorSearch lives when > 0
  double factor_since_ = 0;
  double formula_expected_ = 0;  // a FormulaCount lives when > 0
  double formula_since_ = 0;
};

// While one lives, a count by formula runs (in a child process, so that the
// clock is heard): the line tells the time the cost rule expects it to take
// and the time spent so far.
class FormulaCount {
 public:
  FormulaCount(Line& line, double expected_seconds);
  ~FormulaCount();
  FormulaCount(const FormulaCount&) = delete;
  FormulaCount& operator=(const FormulaCount&) = delete;

 private:
  Line& line_;
};

// While one lives, the line tells how far a scan of a range has got, as a
// percentage, with an estimate of the time left and the list's size.
class RangeScan {
 public:
  explicit RangeScan(Line& line);
  ~RangeScan();
  RangeScan(const RangeScan&) = delete;
  RangeScan& operator=(const RangeScan&) = delete;
  // The part of the range done, from 0 to 1.
  void reached(double fraction) { line_.scan_fraction_ = fraction; }

 private:
  Line& line_;
};

// While one lives, the list's growth has a known end: the line tells the
// value (or, `by_rank`, the rank) it grows to, how far it has got as a
// percentage of the way from `start`, and an estimate of the time left.
class GrowthTarget {
 public:
  GrowthTarget(Line& line, int64_t start, int64_t target, bool by_rank);
  ~GrowthTarget();
  GrowthTarget(const GrowthTarget&) = delete;
  GrowthTarget& operator=(const GrowthTarget&) = delete;

 private:
  Line& line_;
};

// While one lives, the line tells that the factors of a number of `digits`
// digits are being sought, and for how long.
class FactorSearch {
 public:
  FactorSearch(Line& line, long digits);
  ~FactorSearch();
  FactorSearch(const FactorSearch&) = delete;
  FactorSearch& operator=(const FactorSearch&) = delete;

 private:
  Line& line_;
};

// "12 s", "3 min", "1 h 05 min": a time in the line's words.
std::string duration(double seconds);

// "reste environ 12 s", "3 min", "1 h 05 min": the time left when a
// fraction `done` of the work took `elapsed` seconds; empty while too little
// is done to tell.
std::string time_left(double done, double elapsed);

}  // namespace progress
