// Independent reference values for the tests: deterministic primality of
// 64-bit numbers, the primes up to a bound by a plain sieve, and the first
// primes written in the list's layout, alone or with their header.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

inline bool is_prime_reference(uint64_t n) {
  if (n < 2) return false;
  for (uint64_t p : {2u, 3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 29u, 31u, 37u}) {
    if (n % p == 0) return n == p;
  }
  auto mulmod = [](uint64_t a, uint64_t b, uint64_t m) {
    return static_cast<uint64_t>(static_cast<unsigned __int128>(a) * b % m);
  };
  auto powmod = [&](uint64_t a, uint64_t e, uint64_t m) {
    uint64_t r = 1;
    for (a %= m; e; e >>= 1, a = mulmod(a, a, m)) {
      if (e & 1) r = mulmod(r, a, m);
    }
    return r;
  };
  uint64_t d = n - 1;
  int s = 0;
  while ((d & 1) == 0) {
    d >>= 1;
    ++s;
  }
  // These bases decide every 64-bit number.
  for (uint64_t a : {2u, 3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 29u, 31u, 37u}) {
    uint64_t x = powmod(a, d, n);
    if (x == 1 || x == n - 1) continue;
    bool composite = true;
    for (int i = 1; i < s && composite; ++i) {
      x = mulmod(x, x, n);
      if (x == n - 1) composite = false;
    }
    if (composite) return false;
  }
  return true;
}

// The primes up to `limit`, by a plain sieve of Eratosthenes.
template <typename Number = int64_t>
std::vector<Number> reference_primes(Number limit) {
  std::vector<Number> primes;
  if (limit < 2) return primes;
  std::vector<bool> composite(static_cast<size_t>(limit) + 1);
  for (Number n = 2; n <= limit; ++n) {
    if (composite[n]) continue;
    primes.push_back(n);
    for (Number m = n * n; m <= limit; m += n) composite[m] = true;
  }
  return primes;
}

// The primes up to `limit`, each followed by one blank, as liste1.txt holds them.
inline std::string list_text_up_to(uint64_t limit) {
  std::string text;
  for (uint64_t p : reference_primes(limit)) text += std::to_string(p) + ' ';
  return text;
}

// Both list files holding the primes up to `limit` (at least 3), as the
// program writes them: for 5 (or 6), "2 3 5 " and "3 5".
struct ListText {
  std::string liste;
  std::string header;
  bool operator==(const ListText&) const = default;
};

inline ListText list_up_to(uint64_t limit) {
  ListText files{list_text_up_to(limit), ""};
  int64_t count = 0;
  for (char c : files.liste) count += c == ' ';
  const size_t last = files.liste.rfind(' ', files.liste.size() - 2) + 1;
  files.header = std::to_string(count) + " " +
                 files.liste.substr(last, files.liste.size() - 1 - last);
  return files;
}

// How a test failure shows list files: the header, and the list's length.
inline void PrintTo(const ListText& files, std::ostream* out) {
  *out << "NN1.txt \"" << files.header << "\", liste1.txt of " << files.liste.size() << " bytes";
}
