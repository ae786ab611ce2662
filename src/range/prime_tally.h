// What a scan of a range hands over: each prime found to a callback, and
// the count of them all.
#pragma once

#include <cstdint>
#include <functional>

struct ScanResult {
  int64_t count = 0;  // primes found; 64 bits, a range may hold more than 2^31
};

// Called with each prime found, in increasing order. An empty callback means
// that only the count is wanted: the fast form then counts whole windows at
// once instead of calling anything per prime.
using PrimeCallback = std::function<void(int64_t prime)>;

// Counts the primes found and hands each one to the callback, if any.
class PrimeTally {
 public:
  explicit PrimeTally(const PrimeCallback& found) : found_(found) {}
  void take(int64_t prime) {
    ++result_.count;
    if (found_) found_(prime);
  }
  // Count-only mode: primes may be added in bulk, unseen.
  bool counts_only() const { return !found_; }
  void add_unseen(int64_t count) { result_.count += count; }
  ScanResult result() const { return result_; }

 private:
  const PrimeCallback& found_;
  ScanResult result_;
};
