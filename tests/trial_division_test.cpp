// Trial division on real list files in a temporary directory: known
// factorisations across the switch from big integers to machine arithmetic,
// the list growth each one causes, and 64-bit numbers against a plain
// reference factorisation.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>

#include <random>
#include <sstream>
#include <string>

#include "factor/trial_division.h"
#include "primelist/list_file.h"
#include "primelist/unit.h"
#include "primelist/walk.h"
#include "primes_reference.h"
#include "temp_dir.h"

namespace {

// "p^e p ... | cofactor", the way the table below writes a factorisation.
std::string describe(const DivisionFactors& factors) {
  std::ostringstream text;
  for (const PrimePower& power : factors.powers) {
    text << power.prime;
    if (power.exponent != 1) text << '^' << power.exponent;
    text << ' ';
  }
  if (!NTL::IsZero(factors.cofactor)) text << "| " << factors.cofactor;
  std::string result = text.str();
  if (!result.empty() && result.back() == ' ') result.pop_back();
  return result;
}

// The reference: every integer from 2 up as a divisor, in 64 bits.
std::string describe_reference(uint64_t n) {
  std::ostringstream text;
  const char* separator = "";
  for (uint64_t d = 2; d <= n / d; ++d) {
    int exponent = 0;
    while (n % d == 0) {
      n /= d;
      ++exponent;
    }
    if (exponent == 0) continue;
    text << separator << d;
    if (exponent != 1) text << '^' << exponent;
    separator = " ";
  }
  // What is left is prime; trial division leaves it as the cofactor only
  // when nothing else divided it, or when it exceeds the last divisor.
  if (n != 1) text << separator << "| " << n;
  return text.str();
}

class TrialDivisionTest : public ::testing::Test {
 protected:
  TrialDivisionTest() {
    dir_.write("liste1.txt", "2 3 ");
    dir_.write("NN1.txt", "2 3");
  }

  // Factorises `n` with one walk, as decomp does; `header` receives the
  // header the walk left.
  DivisionFactors factorise(const NTL::ZZ& n, Header& header) {
    ListFile list(ListFile::Mode::read_append, dir_.store());
    Unit unit(list);
    Walk walk(list, unit.header());
    NTL::ZZ rest = n;
    DivisionFactors factors = trial_division(rest, walk);
    EXPECT_EQ(rest, 1);
    header = walk.end(unit);
    return factors;
  }

  ScopedTempDir dir_;
};

struct KnownCase {
  const char* n;
  const char* factors;  // as describe() writes them
  int64_t last;         // last prime of the list afterwards (fresh list: 3)
};

TEST_F(TrialDivisionTest, KnownFactorisationsAndListGrowth) {
  const KnownCase cases[] = {
      {"1", "", 3},            // nothing to divide: no divisor taken
      {"2", "| 2", 3},         // 2 > isqrt(2): a cofactor, no division
      {"6", "2 | 3", 3},       // 3 > isqrt(3) after the division by 2
      {"35", "5 | 7", 7},      // 7 is appended only to end the loop
      {"202", "2 | 101", 11},  // 11 is the first prime above isqrt(101) = 10
      // A divisor equal to the square root is still tried.
      {"1000006000009", "1000003^2", 1000003},
      // 2^64: one division in big integers, 63 more in 64 bits.
      {"18446744073709551616", "2^64", 3},
      // 3^41 > 2^64 > 3^40: the switch comes in the middle of the powers of 3.
      {"36472996377170786403", "3^41", 3},
      // 10^30: 5^27 is the first remainder that fits in 64 bits.
      {"1000000000000000000000000000000", "2^30 5^30", 5},
      // 2^64 - 1 needs all 64 bits unsigned; 6700417 is the cofactor.
      {"18446744073709551615", "3 5 17 257 641 65537 | 6700417", 65539},
      // 2^64 + 1: divisors in big integers up to 274177, then 64 bits up to
      // the first prime above isqrt(67280421310721) = 8202464.
      {"18446744073709551617", "274177 | 67280421310721", 8202479},
      // 2^64 * 999983 * 1000003: 32-bit divisions once 1000003 is left.
      {"18446485818351735734518188867584", "2^64 999983 | 1000003", 1000003},
  };
  for (const KnownCase& c : cases) {
    SCOPED_TRACE(c.n);
    dir_.write("liste1.txt", "2 3 ");
    dir_.write("NN1.txt", "2 3");
    Header header;
    EXPECT_EQ(describe(factorise(NTL::conv<NTL::ZZ>(c.n), header)), c.factors);
    EXPECT_EQ(header.last, c.last);
    EXPECT_EQ(*dir_.read("liste1.txt"), list_text_up_to(static_cast<uint64_t>(c.last)));
    EXPECT_EQ(*dir_.read("NN1.txt"), std::to_string(header.count) + " " + std::to_string(c.last));
  }
}

TEST_F(TrialDivisionTest, SameAsPlainTrialDivisionOnSixtyFourBitNumbers) {
  std::vector<uint64_t> numbers;
  for (uint64_t n = 1; n <= 3000; ++n) numbers.push_back(n);
  // Products of small primes and one prime below 10^9, spread over 64 bits.
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 300; ++i) {
    uint64_t n = 1;
    for (;;) {
      uint64_t p = random() % 2000 + 2;
      if (!is_prime_reference(p)) continue;
      if (n > UINT64_MAX / p / 1000000000) break;
      n *= p;
    }
    uint64_t q = random() % 1000000000 + 2;
    while (!is_prime_reference(q)) ++q;
    numbers.push_back(n * q);
  }
  numbers.push_back(UINT64_MAX);
  numbers.push_back(uint64_t(1) << 63);
  for (uint64_t n : numbers) {
    SCOPED_TRACE(n);
    Header header;
    NTL::ZZ big;
    NTL::conv(big, n);
    EXPECT_EQ(describe(factorise(big, header)), describe_reference(n));
  }
}

}  // namespace
