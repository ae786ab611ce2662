// The progress line on standard error, drawn with a carriage return and
// erased with the terminal's erase-line sequence.
#include "ui/progress.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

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
double g_scan_since = 0;
int64_t g_target_start = 0;  // a GrowthTarget lives when g_target > 0
int64_t g_target = 0;
bool g_target_by_rank = false;
double g_target_since = 0;
long g_factor_digits = 0;  // a FactorSearch lives when > 0
double g_factor_since = 0;
double g_formula_expected = 0;  // a FormulaCount lives when > 0
double g_formula_since = 0;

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

// ", `text`" after a percentage, or nothing for an empty text.
std::string clause(const std::string& text) { return text.empty() ? text : ", " + text; }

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
  if (g_formula_expected > 0) {
    const double seconds = t - g_formula_since;
    const std::string expected = duration(g_formula_expected);
    std::snprintf(full, sizeof full,
                  "  Calcul en cours : comptage des nombres premiers par formule depuis %.0f s "
                  "(prevu : environ %s)",
                  seconds, expected.c_str());
    std::snprintf(brief, sizeof brief, " comptage depuis %.0f s (prevu : %s)", seconds,
                  expected.c_str());
    draw(full, brief);
    return;
  }
  if (g_target > 0) {
    const int64_t reached = g_target_by_rank ? g_count : g_last;
    const double done = g_target > g_target_start
                            ? std::clamp(static_cast<double>(reached - g_target_start) /
                                             static_cast<double>(g_target - g_target_start),
                                         0.0, 1.0)
                            : 1;
    const int percent = static_cast<int>(done * 100);
    const auto target = static_cast<long long>(g_target);
    const std::string left = clause(time_left(done, t - g_target_since));
    const char* what = g_target_by_rank ? "au rang" : "jusqu'a";
    std::snprintf(full, sizeof full,
                  "  Calcul en cours : extension de la liste %s %lld : %d %%%s (%lld nombres "
                  "premiers, %s)",
                  what, target, percent, left.c_str(), count, size.c_str());
    std::snprintf(brief, sizeof brief, " %s %lld : %d %%%s", g_target_by_rank ? "rang" : "vers",
                  target, percent, left.c_str());
    draw(full, brief);
    return;
  }
  if (g_scanning) {
    const int percent = static_cast<int>(g_scan_fraction * 100);
    const std::string left = clause(time_left(g_scan_fraction, t - g_scan_since));
    std::snprintf(full, sizeof full,
                  "  Calcul en cours : %d %% de l'intervalle parcouru%s (liste : %lld nombres "
                  "premiers, %s)",
                  percent, left.c_str(), count, size.c_str());
    std::snprintf(brief, sizeof brief, " %d %%%s", percent, left.c_str());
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
  g_scan_since = monotonic_seconds();
}

RangeScan::~RangeScan() { g_scanning = false; }

void RangeScan::reached(double fraction) { g_scan_fraction = fraction; }

GrowthTarget::GrowthTarget(int64_t start, int64_t target, bool by_rank) {
  g_target_start = start;
  g_target = target;
  g_target_by_rank = by_rank;
  g_target_since = monotonic_seconds();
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

FormulaCount::FormulaCount(double expected_seconds) {
  g_formula_expected = std::max(expected_seconds, 1e-3);
  g_formula_since = monotonic_seconds();
}

FormulaCount::~FormulaCount() { g_formula_expected = 0; }

std::string duration(double seconds) {
  char text[40];
  const auto whole = static_cast<long long>(seconds + 0.5);
  if (whole < 100) {
    std::snprintf(text, sizeof text, "%lld s", whole);
  } else if (whole < 6000) {
    std::snprintf(text, sizeof text, "%lld min", (whole + 30) / 60);
  } else {
    const long long minutes = (whole + 30) / 60;
    std::snprintf(text, sizeof text, "%lld h %02lld min", minutes / 60, minutes % 60);
  }
  return text;
}

std::string time_left(double done, double elapsed) {
  // Too early: the first moments say little of the pace.
  if (done < 0.01 || elapsed < 1 || done >= 1) return "";
  return "reste environ " + duration(elapsed * (1 - done) / done);
}

}  // namespace progress
