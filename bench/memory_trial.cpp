// Reference for the factorisation benchmark: trial division over the primes
// of liste1.txt loaded into memory, with 64-bit machine division while the
// remaining part fits in 64 bits (NTL remainders above). Factorises the
// numbers given as arguments and prints each factorisation on one line.
#include <NTL/ZZ.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

std::vector<uint64_t> load_primes() {
  std::vector<uint64_t> primes;
  std::ifstream in("liste1.txt");
  uint64_t p;
  while (in >> p) primes.push_back(p);
  return primes;
}

void factor(NTL::ZZ n, const std::vector<uint64_t>& primes) {
  std::cout << n << " =";
  size_t k = 0;
  while (n > 1 && NTL::NumBits(n) > 64 && k < primes.size()) {
    long p = static_cast<long>(primes[k]);
    if (NTL::rem(n, p) == 0) {
      n /= p;
      std::cout << ' ' << p;
    } else {
      ++k;
    }
  }
  uint64_t m = NTL::conv<unsigned long>(n);
  for (; m > 1 && k < primes.size(); ++k) {
    uint64_t p = primes[k];
    if (p > m / p) break;
    while (m % p == 0) {
      m /= p;
      std::cout << ' ' << p;
    }
  }
  if (m > 1) std::cout << ' ' << m;
  std::cout << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<uint64_t> primes = load_primes();
  for (int i = 1; i < argc; ++i) factor(NTL::conv<NTL::ZZ>(argv[i]), primes);
}
