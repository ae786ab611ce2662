// The progress line on standard error, drawn with a carriage return and
// erased with the terminal's erase-line sequence.
#include "base/progress.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace progress {
namespace {

bool g_shown = false;
double g_quiet_since = 0;  // last output or input
int64_t g_count = 0;
int64_t g_last = 0;
int64_t g_rate_count = 0;  // the count at the previous refresh
// Time of the previous refresh; 0 means there is none to measure from, and the next line then
// shows a rate of 0.
double g_rate_time = 0;

// Seconds on the monotonic clock, so setting the system's date cannot disturb the quiet time or
// the rate.
double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void put(const char* text, int size) {
  if (size > 0 && ::write(STDERR_FILENO, text, static_cast<size_t>(size)) < 0) {
    // A progress line that cannot be shown is simply not shown.
  }
}

}  // namespace

bool enabled() {
  static const bool on = ::isatty(STDERR_FILENO) == 1;
  return on;
}

void set_list(int64_t count, int64_t last) {
  g_count = count;
  g_last = last;
}

void tick() {
  double t = now();
  if (t - g_quiet_since < 1.0) return;
  double rate = 0;
  // The rate covers only the time since the previous refresh: 5000 more primes in 0.25 s show as
  // 20000 per second. A count that went down leaves it at 0.
  if (g_rate_time > 0 && t > g_rate_time && g_count >= g_rate_count) {
    rate = static_cast<double>(g_count - g_rate_count) / (t - g_rate_time);
  }
  g_rate_count = g_count;
  g_rate_time = t;
  char line[200];
  int size = std::snprintf(line, sizeof line,
                           "\r  Calcul en cours : %lld nombres premiers dans la liste, le dernier "
                           "est %lld (%.0f nouveaux par seconde)\033[K",
                           static_cast<long long>(g_count), static_cast<long long>(g_last), rate);
  put(line, size);
  g_shown = true;
}

void activity() {
  if (!enabled()) return;
  // Four bytes: the carriage return and the three of the erase sequence.
  if (g_shown) put("\r\033[K", 4);
  g_shown = false;
  g_quiet_since = now();
  g_rate_time = 0;
}

struct CountLine::Clock {
  std::mutex mutex;
  std::condition_variable stop;
  bool stopping = false;
  std::thread thread;
};

CountLine::CountLine() {
  if (!enabled()) return;
  clock_ = std::make_unique<Clock>();
  // The thread holds a plain pointer to the Clock, which stays valid because the destructor joins
  // the thread before clock_ is freed.
  clock_->thread = std::thread([clock = clock_.get(), start = now()] {
    std::unique_lock<std::mutex> hold(clock->mutex);
    // Wakes every 250 ms to redraw, and leaves the loop as soon as stopping is set, without
    // waiting out the interval.
    while (!clock->stop.wait_for(hold, std::chrono::milliseconds(250),
                                 [clock] { return clock->stopping; })) {
      double t = now();
      if (t - g_quiet_since < 1.0) continue;
      char line[120];
      int size = std::snprintf(line, sizeof line,
                               "\r  Calcul en cours : comptage des nombres premiers par formule "
                               "depuis %.0f s\033[K",
                               t - start);
      put(line, size);
      g_shown = true;
    }
  });
}

CountLine::~CountLine() {
  if (!clock_) return;
  {
    // Setting the flag under the mutex keeps the notification from falling between the thread's
    // test of stopping and its wait.
    std::lock_guard<std::mutex> hold(clock_->mutex);
    clock_->stopping = true;
  }
  clock_->stop.notify_one();
  clock_->thread.join();
}

}  // namespace progress
