// The progress line on standard error, drawn with a carriage return and
// erased with the terminal's erase-line sequence.
#include "ui/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/clock.h"

namespace progress {
namespace {

void put(const char* text, int size) {
  if (size > 0 && ::write(STDERR_FILENO, text, static_cast<size_t>(size)) < 0) {
    // A progress line that cannot be shown is simply not shown.
  }
}

// The terminal's width in columns (80 when it does not say).
int terminal_columns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

// ", `text`" after a percentage, or nothing for an empty text.
std::string clause(const std::string& text) { return text.empty() ? text : ", " + text; }

}  // namespace

// The size of the list file on disk, as "850 Ko" or "12.3 Mo".
std::string Line::disk_size() const {
  const int64_t bytes = list_size_ ? list_size_() : -1;
  if (bytes < 0) return "? Mo";
  char text[40];
  if (bytes < (1 << 20)) {
    std::snprintf(text, sizeof text, "%lld Ko", static_cast<long long>(bytes >> 10));
  } else {
    std::snprintf(text, sizeof text, "%.1f Mo", static_cast<double>(bytes) / (1 << 20));
  }
  return text;
}

// Draws `full` over the line, or `brief` when `full` would not fit in the
// terminal's width, cut to it if need be: a line that wraps would scroll at
// every refresh. The cursor stays on the line, after the text.
void Line::draw(const std::string& full, const std::string& brief) {
  const auto room = static_cast<size_t>(std::max(terminal_columns() - 1, 1));
  std::string line = "\r" + (full.size() <= room ? full : brief.substr(0, room)) + "\033[K";
  put(line.data(), static_cast<int>(line.size()));
  shown_ = true;
}

// What the computation is doing, at time `t`, drawn over the line.
void Line::describe(double t) {
  char full[240];
  char brief[160];
  const std::string size = disk_size();
  const auto count = static_cast<long long>(count_);
  if (factor_digits_ > 0) {
    const double seconds = t - factor_since_;
    std::snprintf(full, sizeof full,
                  "  Calcul en cours : recherche des facteurs premiers d'un nombre de %ld chiffres "
                  "depuis %.0f s",
                  factor_digits_, seconds);
    std::snprintf(brief, sizeof brief, " facteurs (%ld chiffres) depuis %.0f s", factor_digits_,
                  seconds);
    draw(full, brief);
    return;
  }
  if (formula_expected_ > 0) {
    const double seconds = t - formula_since_;
    const std::string expected = duration(formula_expected_);
    std::snprintf(full, sizeof full,
                  "  Calcul en cours : comptage des nombres premiers par formule depuis %.0f s "
                  "(prevu : environ %s)",
                  seconds, expected.c_str());
    std::snprintf(brief, sizeof brief, " comptage depuis %.0f s (prevu : %s)", seconds,
                  expected.c_str());
    draw(full, brief);
    return;
  }
  if (target_ > 0) {
    const int64_t reached = target_by_rank_ ? count_ : last_;
    const double done = target_ > target_start_
                            ? std::clamp(static_cast<double>(reached - target_start_) /
                                             static_cast<double>(target_ - target_start_),
                                         0.0, 1.0)
                            : 1;
    const int percent = static_cast<int>(done * 100);
    const auto target = static_cast<long long>(target_);
    const std::string left = clause(time_left(done, t - target_since_));
    const char* what = target_by_rank_ ? "au rang" : "jusqu'a";
    std::snprintf(full, sizeof full,
                  "  Calcul en cours : extension de la liste %s %lld : %d %%%s (%lld nombres "
                  "premiers, %s)",
                  what, target, percent, left.c_str(), count, size.c_str());
    std::snprintf(brief, sizeof brief, " %s %lld : %d %%%s", target_by_rank_ ? "rang" : "vers",
                  target, percent, left.c_str());
    draw(full, brief);
    return;
  }
  if (scanning_) {
    // The last windows handed, the scan still ends its work: it never says
    // that all of the interval is done while the line shows.
    const int percent = std::min(99, static_cast<int>(scan_fraction_ * 100));
    const std::string left = clause(time_left(scan_fraction_, t - scan_since_));
    std::snprintf(full, sizeof full,
                  "  Calcul en cours : %d %% de l'intervalle parcouru%s (liste : %lld nombres "
                  "premiers, %s)",
                  percent, left.c_str(), count, size.c_str());
    std::snprintf(brief, sizeof brief, " %d %%%s", percent, left.c_str());
    draw(full, brief);
    return;
  }
  double rate = 0;
  if (rate_time_ > 0 && t > rate_time_ && count_ >= rate_count_) {
    rate = static_cast<double>(count_ - rate_count_) / (t - rate_time_);
  }
  rate_count_ = count_;
  rate_time_ = t;
  const auto last = static_cast<long long>(last_);
  std::snprintf(full, sizeof full,
                "  Calcul en cours : %lld nombres premiers dans la liste (%s sur le disque), "
                "le dernier est %lld (%.0f nouveaux par seconde)",
                count, size.c_str(), last, rate);
  std::snprintf(brief, sizeof brief, " %lld premiers, %s, dernier %lld, %.0f/s", count,
                size.c_str(), last, rate);
  draw(full, brief);
}

bool enabled() {
  static const bool on = ::isatty(STDERR_FILENO) == 1;
  return on;
}

RangeScan::RangeScan(Line& line) : line_(line) {
  line_.scanning_ = true;
  line_.scan_fraction_ = 0;
  line_.scan_since_ = monotonic_seconds();
}

RangeScan::~RangeScan() { line_.scanning_ = false; }

GrowthTarget::GrowthTarget(Line& line, int64_t start, int64_t target, bool by_rank) : line_(line) {
  line_.target_start_ = start;
  line_.target_ = target;
  line_.target_by_rank_ = by_rank;
  line_.target_since_ = monotonic_seconds();
}

GrowthTarget::~GrowthTarget() { line_.target_ = 0; }

FactorSearch::FactorSearch(Line& line, long digits) : line_(line) {
  line_.factor_digits_ = digits;
  line_.factor_since_ = monotonic_seconds();
}

FactorSearch::~FactorSearch() { line_.factor_digits_ = 0; }

void Line::tick() {
  double t = monotonic_seconds();
  if (t - quiet_since_ < 1.0) return;
  describe(t);
}

void Line::activity() {
  if (!enabled()) return;
  if (shown_) put("\r\033[K", 4);
  shown_ = false;
  quiet_since_ = monotonic_seconds();
  rate_time_ = 0;
}

FormulaCount::FormulaCount(Line& line, double expected_seconds) : line_(line) {
  line_.formula_expected_ = std::max(expected_seconds, 1e-3);
  line_.formula_since_ = monotonic_seconds();
}

FormulaCount::~FormulaCount() { line_.formula_expected_ = 0; }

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
