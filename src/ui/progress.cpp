// The progress line on standard error, drawn with a carriage return and
// erased with the terminal's erase-line sequence.
#include "ui/progress.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "core/clock.h"

namespace progress {
namespace {

bool g_shown = false;
double g_quiet_since = 0;  // last output or input
int64_t g_count = 0;
int64_t g_last = 0;
int64_t g_rate_count = 0;  // the count at the previous refresh
double g_rate_time = 0;
int g_list_fd = -1;       // the list file whose size is shown; -1: none
bool g_scanning = false;  // a RangeScan lives
double g_scan_fraction = 0;
int64_t g_target_start = 0;  // a GrowthTarget lives when g_target > 0
int64_t g_target = 0;
long g_factor_digits = 0;  // a FactorSearch lives when > 0
double g_factor_since = 0;

void put(const char* text, int size) {
  if (size > 0 && ::write(STDERR_FILENO, text, static_cast<size_t>(size)) < 0) {
    // A progress line that cannot be shown is simply not shown.
  }
}

// The size of the list file on disk, as "850 Ko" or "12.3 Mo".
std::string disk_size() {
  struct stat info;
  if (g_list_fd < 0 || ::fstat(g_list_fd, &info) != 0) return "? Mo";
  char text[40];
  if (info.st_size < (1 << 20)) {
    std::snprintf(text, sizeof text, "%lld Ko", static_cast<long long>(info.st_size >> 10));
  } else {
    std::snprintf(text, sizeof text, "%.1f Mo", static_cast<double>(info.st_size) / (1 << 20));
  }
  return text;
}

// The terminal's width in columns (80 when it does not say).
int terminal_columns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

// Draws `full` over the line, or `brief` when `full` would not fit in the
// terminal's width, cut to it if need be: a line that wraps would scroll at
// every refresh. The cursor stays on the line, after the text.
void draw(const std::string& full, const std::string& brief) {
  const auto room = static_cast<size_t>(std::max(terminal_columns() - 1, 1));
  std::string line = "\r" + (full.size() <= room ? full : brief.substr(0, room)) + "\033[K";
  put(line.data(), static_cast<int>(line.size()));
  g_shown = true;
}

// What the computation is doing, at time `t`, drawn over the line.
void describe(double t) {
  char full[240];
  char brief[160];
  const std::string size = disk_size();
  const auto count = static_cast<long long>(g_count);
  if (g_factor_digits > 0) {
    const double seconds = t - g_factor_since;
    std::snprintf(full, sizeof full,
                  "  Calcul en cours : recherche des facteurs premiers d'un nombre de %ld chiffres "
                  "depuis %.0f s",
                  g_factor_digits, seconds);
    std::snprintf(brief, sizeof brief, " facteurs (%ld chiffres) depuis %.0f s", g_factor_digits,
                  seconds);
    draw(full, brief);
    return;
  }
  if (g_target > 0) {
    const double done = g_target > g_target_start
                            ? static_cast<double>(g_last - g_target_start) /
                                  static_cast<double>(g_target - g_target_start)
                            : 1;
    const int percent = static_cast<int>(std::clamp(done, 0.0, 1.0) * 100);
    const auto target = static_cast<long long>(g_target);
    std::snprintf(full, sizeof full,
                  "  Calcul en cours : extension de la liste jusqu'a %lld : %d %% (%lld nombres "
                  "premiers, %s)",
                  target, percent, count, size.c_str());
    std::snprintf(brief, sizeof brief, " vers %lld : %d %% (%s)", target, percent, size.c_str());
    draw(full, brief);
    return;
  }
  if (g_scanning) {
    const int percent = static_cast<int>(g_scan_fraction * 100);
    std::snprintf(full, sizeof full,
                  "  Calcul en cours : %d %% de l'intervalle parcouru (liste : %lld nombres "
                  "premiers, %s)",
                  percent, count, size.c_str());
    std::snprintf(brief, sizeof brief, " %d %% (liste : %lld, %s)", percent, count, size.c_str());
    draw(full, brief);
    return;
  }
  double rate = 0;
  if (g_rate_time > 0 && t > g_rate_time && g_count >= g_rate_count) {
    rate = static_cast<double>(g_count - g_rate_count) / (t - g_rate_time);
  }
  g_rate_count = g_count;
  g_rate_time = t;
  const auto last = static_cast<long long>(g_last);
  std::snprintf(full, sizeof full,
                "  Calcul en cours : %lld nombres premiers dans la liste (%s sur le disque), "
                "le dernier est %lld (%.0f nouveaux par seconde)",
                count, size.c_str(), last, rate);
  std::snprintf(brief, sizeof brief, " %lld premiers, %s, dernier %lld, %.0f/s", count,
                size.c_str(), last, rate);
  draw(full, brief);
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

void watch_list(int fd) { g_list_fd = fd; }

void forget_list(int fd) {
  if (g_list_fd == fd) g_list_fd = -1;
}

RangeScan::RangeScan() {
  g_scanning = true;
  g_scan_fraction = 0;
}

RangeScan::~RangeScan() { g_scanning = false; }

void RangeScan::reached(double fraction) { g_scan_fraction = fraction; }

GrowthTarget::GrowthTarget(int64_t start, int64_t target) {
  g_target_start = start;
  g_target = target;
}

GrowthTarget::~GrowthTarget() { g_target = 0; }

FactorSearch::FactorSearch(long digits) {
  g_factor_digits = digits;
  g_factor_since = monotonic_seconds();
}

FactorSearch::~FactorSearch() { g_factor_digits = 0; }

void tick() {
  double t = monotonic_seconds();
  if (t - g_quiet_since < 1.0) return;
  describe(t);
}

void activity() {
  if (!enabled()) return;
  if (g_shown) put("\r\033[K", 4);
  g_shown = false;
  g_quiet_since = monotonic_seconds();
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
  clock_->thread = std::thread([clock = clock_.get(), start = monotonic_seconds()] {
    std::unique_lock<std::mutex> hold(clock->mutex);
    while (!clock->stop.wait_for(hold, std::chrono::milliseconds(250),
                                 [clock] { return clock->stopping; })) {
      double t = monotonic_seconds();
      if (t - g_quiet_since < 1.0) continue;
      char full[120];
      char brief[40];
      std::snprintf(full, sizeof full,
                    "  Calcul en cours : comptage des nombres premiers par formule depuis %.0f s",
                    t - start);
      std::snprintf(brief, sizeof brief, " comptage depuis %.0f s", t - start);
      draw(full, brief);
    }
  });
}

CountLine::~CountLine() {
  if (!clock_) return;
  {
    std::lock_guard<std::mutex> hold(clock_->mutex);
    clock_->stopping = true;
  }
  clock_->stop.notify_one();
  clock_->thread.join();
}

}  // namespace progress
