// primesieve's command-line program (package primesieve-bin), the reference
// the tests compare the list's primes with: its count over a range, its n-th
// prime, and the primes it prints.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace primesieve_command {

// The first number `command` prints; -1 when it cannot be run or prints none.
inline int64_t first_number(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  long long number = -1;
  if (std::fscanf(pipe, "%lld", &number) != 1) number = -1;
  ::pclose(pipe);
  return number;
}

// The number of primes in [lo, hi].
inline int64_t count(uint64_t lo, uint64_t hi) {
  return first_number("primesieve " + std::to_string(lo) + " " + std::to_string(hi) + " -c -q");
}

// The prime of rank `rank` (2 has rank 1).
inline int64_t nth_prime(int64_t rank) {
  return first_number("primesieve -n " + std::to_string(rank) + " -q");
}

// The primes up to `limit` as `primesieve limit -p` prints them, one at a
// time, in decimal.
class Primes {
 public:
  explicit Primes(uint64_t limit)
      : pipe_(::popen(("primesieve " + std::to_string(limit) + " -p").c_str(), "r")) {}
  ~Primes() { close(); }
  Primes(const Primes&) = delete;
  Primes& operator=(const Primes&) = delete;

  bool next(std::string& prime) {
    char line[32];
    if (pipe_ == nullptr || std::fgets(line, sizeof line, pipe_) == nullptr) return false;
    prime = line;
    while (!prime.empty() && (prime.back() == '\n' || prime.back() == '\r')) prime.pop_back();
    return true;
  }

  // Waits for the program; true when it ended well.
  bool close() {
    if (pipe_ == nullptr) return false;
    const bool ended_well = ::pclose(pipe_) == 0;
    pipe_ = nullptr;
    return ended_well;
  }

 private:
  FILE* pipe_;
};

}  // namespace primesieve_command
