// The progress line on standard error, drawn with a carriage return and
// erased with the terminal's erase-line sequence.
#include "base/progress.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace progress {
namespace {

bool g_shown = false;
double g_quiet_since = 0;  // last output or input
int64_t g_count = 0;
int64_t g_last = 0;
int64_t g_rate_count = 0;  // the count at the previous refresh
double g_rate_time = 0;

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
  if (g_shown) put("\r\033[K", 4);
  g_shown = false;
  g_quiet_since = now();
  g_rate_time = 0;
}

}  // namespace progress
