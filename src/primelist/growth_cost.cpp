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
// are sieved more slowly (`premiers --etendre suivant 10^18` grew at about
// 65 MB/s): the time told is "about".
constexpr double kGrowthBytesPerSecond = 120e6;

// The smallest x from which Dusart's sharper bound below holds.
constexpr double kDusartFrom = 355991;
// The most bytes a prime below 2^63 takes in the list, its blank included.
constexpr int64_t kLongestPrime = 20;

int decimal_digits(int64_t n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

// The primes of (last, bound], from above, for a short stretch: at most two
// in every six numbers (those next to a multiple of 6, and 2 and 3), and at
// most 2y / ln y in any y consecutive numbers (Montgomery and Vaughan,
// 1973). A list whose count is not the rank of its last prime (a test's
// list near 2^63) is costed so too.
double primes_in_stretch(int64_t last, int64_t bound) {
  const double y = static_cast<double>(bound - last);
  const double sixths = y / 3 + 4;
  return y >= 3 ? std::min(sixths, 2 * y / std::log(y) + 1) : sixths;
}

// The bytes of a growth through the first prime past `bound`: the ranks up
// to pi(bound) by formula, or the stretch's primes each as long as the
// bound, whichever is fewer; then that first prime.
int64_t bytes_to_bound(const Header& header, int64_t bound) {
  const int64_t rank = prime_count_above(bound);
  const int64_t by_count = rank > header.count ? canonical_size(rank) - canonical_size(header.count)
                                               : 0;
  const double stretch = primes_in_stretch(header.last, bound) * (decimal_digits(bound) + 1);
  const int64_t by_stretch = static_cast<int64_t>(std::min(stretch, 4e18));
  return std::min(by_count, by_stretch) + kLongestPrime;
}

}  // namespace

int64_t prime_count_above(int64_t x) {
  if (x < 2) return 0;
  const double v = static_cast<double>(x);
  const double ln = std::log(v);
  // pi(x) <= x / ln x (1 + 1.2762 / ln x) for x > 1, and
  // pi(x) <= x / ln x (1 + 1 / ln x + 2.51 / ln^2 x) from 355991 on
  // (Dusart, 1998 and 2010), within 0.05 % of pi(x) from 10^9 on. The one
  // percent and the one more prime cover the rounding of the doubles.
  const double bound = v < kDusartFrom ? v / ln * (1 + 1.2762 / ln)
                                       : v / ln * (1 + 1 / ln + 2.51 / (ln * ln));
  const double raised = bound * 1.01 + 1;
  // kLargestRank as a double rounds up: the comparison, not the cast, clamps.
  if (raised >= static_cast<double>(kLargestRank)) return kLargestRank;
  return static_cast<int64_t>(raised);
}

int64_t growth_bytes(const Header& header, GrowthGoal goal) {
  int64_t bytes = INT64_MAX;
  if (goal.rank < INT64_MAX) {
    const int64_t rank = std::min(goal.rank, kLargestRank);
    if (rank <= header.count) return 0;
    // Exact for a list whose count is the rank of its last prime; every
    // prime appended is at least as long as the last one.
    bytes = std::max(canonical_size(rank) - canonical_size(header.count),
                     (rank - header.count) * (decimal_digits(header.last) + 1));
  }
  if (goal.bound < INT64_MAX) {
    if (goal.bound < header.last) return 0;
    bytes = std::min(bytes, bytes_to_bound(header, goal.bound));
  }
  return bytes == INT64_MAX ? 0 : bytes;
}

double growth_seconds(int64_t bytes) { return static_cast<double>(bytes) / kGrowthBytesPerSecond; }

int64_t room_for_appends(const ListDisk& disk, int fd, int& error) {
  int64_t room = INT64_MAX;
  error = 0;
  struct statvfs fs;
  // A file system that tells no size (some network and FUSE ones) is taken
  // as roomy: the writes themselves say when it is full.
  if (disk.fstatvfs(fd, fs) == 0 && fs.f_blocks > 0) {
    const double free = static_cast<double>(fs.f_bavail) * static_cast<double>(fs.f_frsize);
    if (free < 9e18) room = std::max<int64_t>(static_cast<int64_t>(free) - kFreeMargin, 0);
    error = ENOSPC;
  }
  rlimit limit;
  struct stat info;
  if (disk.file_size_limit(limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      disk.fstat(fd, info) == 0) {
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
  const int64_t room = room_for_appends(list.disk(), list.descriptor(), error);
  if (bytes > room) {
    throw ListError{.fault = ListFault::no_room, .error = error, .value = bytes, .expected = room};
  }
  list.events().growth_planned(bytes, growth_seconds(bytes));
}
