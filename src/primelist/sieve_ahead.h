// The next window of the extension, sieved on a second core while the
// first one writes the primes of the current window. Its sieving primes are
// parsed from the first bytes of the list that the list file keeps in memory:
// the list only grows, so those bytes stay as they are while the window is
// sieved. Nothing else is shared: the file, the console and the signals stay
// with the thread that extends the list.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "sieve/sieve_window.h"

class SieveAhead {
 public:
  // True when the program may run on more than one core (decided once).
  static bool available();

  SieveAhead();
  // Waits for the window being sieved and ends the second thread.
  ~SieveAhead();
  SieveAhead(const SieveAhead&) = delete;
  SieveAhead& operator=(const SieveAhead&) = delete;

  // Starts sieving [lo, hi] (as SieveWindow::sieve) with the sieving primes
  // read from `text`, which must stay as it is until finish() or settle().
  void start(uint64_t lo, uint64_t hi, std::string_view text);

  // Whether a window starting at `lo` is being sieved or waits.
  bool holds(uint64_t lo) const { return started_ && lo_ == lo; }

  // Waits for the window started last. When `text` held every sieving prime
  // it needed, in the list's layout, swaps it with `window`, sets `hi` to its
  // top and returns true; otherwise the window must be sieved from the list.
  bool finish(std::unique_ptr<SieveWindow>& window, uint64_t& hi);

  // Waits for the window being sieved, if any, and drops it.
  void settle();

 private:
  void run();
  void wait_done(std::unique_lock<std::mutex>& lock);

  std::unique_ptr<SieveWindow> window_ = std::make_unique<SieveWindow>();
  std::mutex mutex_;
  std::condition_variable wake_;
  // The job, written by the extending thread while the worker waits.
  uint64_t lo_ = 0;
  uint64_t hi_ = 0;
  std::string_view text_;
  bool started_ = false;  // a window was started and not yet finished
  bool pending_ = false;  // the worker has a job to do
  bool sound_ = false;    // the text held every sieving prime
  bool stop_ = false;
  std::thread worker_;
};
