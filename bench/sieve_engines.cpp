// The program's two courses of its one sieve engine (the mod-30 wheel of
// sieve/wheel_window.h) side by side on the numbers the list's growth sieves:
// the growth's window (sieve/sieve_window.h, every sieving prime read again
// for each window of 7.9 million numbers and crossed off there) and the far
// sieve (range/far_sieve.h, on one thread: the sieving primes read once, the
// large ones kept in buckets), each reading its sieving primes from the same
// stream of primes held in memory. Prints the seconds of each, alternated
// over REPS runs (the medians), their ratio and the count of primes found,
// which must agree. Run against the build of an earlier engine, it times the
// two engines on the same numbers.
//   sieve_engines LO LENGTH [REPS]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <primesieve.hpp>
#include <vector>

#include "range/far_sieve.h"
#include "sieve/sieve_window.h"

namespace {

// The primes from 2 up to the first one above `limit`, from memory.
class MemoryPrimes final : public PrimeStream {
 public:
  explicit MemoryPrimes(const std::vector<uint64_t>& primes) : primes_(primes) {}
  bool next(int64_t& prime) override {
    if (at_ == primes_.size()) return false;
    prime = static_cast<int64_t>(primes_[at_++]);
    return true;
  }

 private:
  const std::vector<uint64_t>& primes_;
  size_t at_ = 0;
};

uint64_t growth_count(uint64_t lo, uint64_t hi, const std::vector<uint64_t>& primes) {
  SieveWindow window;
  uint64_t count = 0;
  for (uint64_t start = lo | 1; start <= hi; start += SieveWindow::kSpan) {
    MemoryPrimes stream(primes);
    if (!window.sieve(start, std::min(hi, start + SieveWindow::kSpan - 1), stream)) std::exit(2);
    count += window.count();
  }
  return count;
}

uint64_t wheel_count(uint64_t lo, uint64_t hi, const std::vector<uint64_t>& primes) {
  MemoryPrimes stream(primes);
  uint64_t count = 0;
  if (!sieve_far(lo, hi, stream, 1, [&](WheelWindow& window) { count += window.count(); })) {
    std::exit(2);
  }
  return count;
}

double seconds_of(const auto& work, uint64_t& count) {
  const auto start = std::chrono::steady_clock::now();
  count = work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: sieve_engines LO LENGTH [REPS]\n");
    return 2;
  }
  const uint64_t lo = std::strtoull(argv[1], nullptr, 10);
  const uint64_t hi = lo + std::strtoull(argv[2], nullptr, 10) - 1;
  const int reps = argc > 3 ? std::atoi(argv[3]) : 5;
  std::vector<uint64_t> primes;
  const uint64_t root = static_cast<uint64_t>(std::sqrt(static_cast<double>(hi))) + 2;
  primes.clear();
  primesieve::generate_primes(0, root + 1000, &primes);
  std::vector<double> growth, wheel;
  uint64_t growth_primes = 0, wheel_primes = 0;
  for (int i = 0; i < reps; ++i) {
    growth.push_back(seconds_of([&] { return growth_count(lo, hi, primes); }, growth_primes));
    wheel.push_back(seconds_of([&] { return wheel_count(lo, hi, primes); }, wheel_primes));
  }
  std::printf("%.4f %.4f %.3f %llu %llu\n", median(growth), median(wheel),
              median(growth) / median(wheel), static_cast<unsigned long long>(growth_primes),
              static_cast<unsigned long long>(wheel_primes));
  return growth_primes == wheel_primes ? 0 : 1;
}
