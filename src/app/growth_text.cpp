// The line said at a terminal before a long growth: its size in the units
// a person reads (Mo or Go) and its time, and that Ctrl-C loses nothing.
#include "app/growth_text.h"

#include <cstdio>

#include "ui/progress.h"

namespace {

constexpr double kFewSeconds = 3;
constexpr int64_t kLargeGrowth = 100'000'000;

// "850 Mo", "2.2 Go" (10^6 and 10^9 bytes).
std::string size_text(int64_t bytes) {
  char text[40];
  if (bytes < 1'000'000'000) {
    std::snprintf(text, sizeof text, "%lld Mo",
                  static_cast<long long>((bytes + 500'000) / 1'000'000));
  } else {
    std::snprintf(text, sizeof text, "%.1f Go", static_cast<double>(bytes) / 1e9);
  }
  return text;
}

}  // namespace

bool growth_worth_telling(int64_t bytes, double seconds) {
  return seconds > kFewSeconds || bytes > kLargeGrowth;
}

std::string growth_notice(int64_t bytes, double seconds) {
  return "La liste va grandir d'environ " + size_text(bytes) + " (environ " +
         progress::duration(seconds) +
         ") : Ctrl-C l'arrete a tout moment, sans rien perdre de ce qui est deja calcule.";
}
