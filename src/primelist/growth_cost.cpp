// The estimate of a growth's bytes and time, and the room it must fit in.
#include "primelist/growth_cost.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "primelist/list_file.h"
#include "primelist/rank_offset.h"

namespace {

// Left free on the list's file system: room for the rewrites of NN1.txt and
// for the file system's own bookkeeping of a growing file.
constexpr int64_t kFreeMargin = int64_t(64) << 10;

// Bytes a growth appends per second on the development machine (2 cores
// shared, g++ 12 Release build, ext4 on a virtual disk): the list grown from
// 2 and 3 to 2^32 (203,280,221 primes, 2,178,719,347 bytes) by `premiers
// --etendre premier 203280221` in 17.7 s while a build kept both cores busy
// (load 5), 123 MB/s; 502 MB to 10^9 took 4.0 s. Far from zero the primes
// are sieved more slowly (65 MB/s near 10^18): the time told is "about".
constexpr double kGrowthBytesPerSecond = 120e6;

// The smallest x from which Dusart's bound below holds.
constexpr double kDusartFrom = 355991;

}  // namespace

int64_t prime_count_above(int64_t x) {
  if (x < 2) return 0;
  const double v = static_cast<double>(x);
  const double ln = std::log(v);
  // pi(x) < 1.25506 x / ln x for x > 1 (Rosser and Schoenfeld, 1962), and
  // pi(x) <= x / ln x (1 + 1 / ln x + 2.51 / ln^2 x) from 355991 on
  // (Dusart, 2010), within 0.05 % of pi(x) from 10^9 on. The one percent
  // and the one more prime cover the rounding of the doubles.
  const double bound = v < kDusartFrom ? 1.25506 * v / ln : v / ln * (1 + 1 / ln + 2.51 / (ln * ln));
  const double raised = bound * 1.01 + 1;
  return static_cast<int64_t>(std::min(raised, static_cast<double>(kLargestRank)));
}

int64_t growth_bytes(const Header& header, GrowthGoal goal) {
  int64_t rank = goal.rank;
  // A growth to a bound ends with the first prime past it.
  if (goal.bound < INT64_MAX) rank = std::min(rank, prime_count_above(goal.bound) + 1);
  rank = std::min(rank, kLargestRank);
  if (rank <= header.count) return 0;
  return canonical_size(rank) - canonical_size(header.count);
}

double growth_seconds(int64_t bytes) { return static_cast<double>(bytes) / kGrowthBytesPerSecond; }

int64_t room_for_appends(int fd, int& error) {
  int64_t room = INT64_MAX;
  error = 0;
  struct statvfs fs;
  if (::fstatvfs(fd, &fs) == 0) {
    const double free = static_cast<double>(fs.f_bavail) * static_cast<double>(fs.f_frsize);
    if (free < 9e18) room = std::max<int64_t>(static_cast<int64_t>(free) - kFreeMargin, 0);
    error = ENOSPC;
  }
  rlimit limit;
  struct stat info;
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      ::fstat(fd, &info) == 0) {
    const auto allowed = static_cast<int64_t>(std::min<rlim_t>(limit.rlim_cur, INT64_MAX));
    const int64_t left = std::max<int64_t>(allowed - info.st_size, 0);
    if (left < room) {
      room = left;
      error = EFBIG;
    }
  }
  return room;
}

void plan_growth(ListFile& list, const Header& header, GrowthGoal goal) {
  const int64_t bytes = growth_bytes(header, goal);
  if (bytes == 0) return;
  int error = 0;
  const int64_t room = room_for_appends(list.descriptor(), error);
  if (bytes > room) {
    throw ListError{.fault = ListFault::no_room, .error = error, .value = bytes, .expected = room};
  }
  list.events().growth_planned(bytes, growth_seconds(bytes));
}
