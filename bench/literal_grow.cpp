// Reference for the growth benchmark: the list extension as it reads
// literally, with stream extraction of every number, the list reread from its
// start for every candidate, and a double-precision square root. Grows the
// list files of the current directory by argv[1] primes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int64_t steps = std::atoll(argv[1]);
  int64_t np = 0, last = 0;
  std::ifstream("NN1.txt") >> np >> last;
  std::fstream list("liste1.txt", std::ios::in | std::ios::out);
  for (int64_t s = 0; s < steps; ++s) {
    int64_t i = 1, candidate = last + 2 * i, divisor = 0;
    list.seekg(0);
    list >> divisor;
    while (std::sqrt(static_cast<double>(candidate)) >= static_cast<double>(divisor)) {
      if (candidate % divisor != 0) {
        list >> divisor;
      } else {
        candidate = last + 2 * ++i;
        list.seekg(0);
        list >> divisor;
      }
    }
    list.seekp(0, std::ios::end);
    list << candidate << ' ';
    last = candidate;
    ++np;
  }
  list.close();
  std::ofstream("NN1.txt") << np << ' ' << last;
}
