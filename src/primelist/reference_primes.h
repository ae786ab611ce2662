// The primes by rank as an independent sieve finds them (primesieve, with
// primecount to start at any rank): what the list is checked against. No
// number of the list is used to find them, so a damaged list cannot vouch
// for itself. The first kByTest primes come from the deterministic 64-bit
// test, candidate by candidate (microseconds, where starting the sieve
// costs about a millisecond): a query that reads a few primes pays for a
// few. The sieve keeps a window and its own sieving primes, never a table
// that grows with the list; it is used only up to kReferenceLimit, where
// those stay within a megabyte or two.
#pragma once

#include <cstdint>
#include <primesieve.hpp>

// The largest number the independent sieve is asked about. The growth
// needs it only up to the square root of 2^63; a list that reaches it holds
// 346 billion primes, 4.7 TB of text.
inline constexpr int64_t kReferenceLimit = 10'000'000'000'000;

class ReferencePrimes {
 public:
  // Before the prime of rank `rank` (1: the prime 2).
  explicit ReferencePrimes(int64_t rank = 1);
  // Before the prime of rank `rank`, which is the first prime above
  // `after`.
  ReferencePrimes(int64_t rank, int64_t after);
  ReferencePrimes(const ReferencePrimes&) = delete;
  ReferencePrimes& operator=(const ReferencePrimes&) = delete;

  // The prime of the next rank. Past kReferenceLimit a ListError is thrown:
  // the list cannot be checked there within the memory bound.
  int64_t next() {
    const int64_t prime = peek();
    ahead_ = 0;
    ++rank_;
    last_ = prime;
    return prime;
  }
  // The prime next() gives next, without moving on.
  int64_t peek() {
    if (ahead_ == 0) {
      ahead_ = by_test_ < kByTest ? next_by_test() : next_by_sieve();
      if (ahead_ > kReferenceLimit) beyond_limit();
    }
    return ahead_;
  }
  // The rank of the prime given last (rank - 1 before the first).
  int64_t rank() const { return rank_; }

 private:
  // How many primes the machine test gives before the sieve takes over.
  static constexpr int kByTest = 64;

  [[noreturn]] static void beyond_limit();
  // The prime after last_, by the machine test.
  int64_t next_by_test();
  // The prime after last_, by the sieve, started after last_ at its first call.
  int64_t next_by_sieve();

  primesieve::iterator primes_;
  bool sieving_ = false;  // whether primes_ stands after last_
  int by_test_ = 0;       // the primes given by the machine test
  int64_t rank_;
  int64_t last_;       // the prime given last, or where the primes start
  int64_t ahead_ = 0;  // the prime peek() took, 0 when none
};
