// [1] on real list files against trial division, its reference: for every N
// whose walk ends at or below the ceiling, the same standard output and the
// same liste1.txt and NN1.txt as the walk leaves; beyond the ceiling, the
// factors in full and the list grown through the primes up to the ceiling.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "factor/decomp.h"
#include "factor/trial_division.h"
#include "primelist/header.h"
#include "primelist/list_file.h"
#include "primelist/unit.h"
#include "primelist/walk.h"
#include "primes_reference.h"
#include "temp_dir.h"
#include "ui/console.h"

namespace {

using Files = ListText;

// The list of the primes up to `last`, a prime.
Files primes_up_to(uint64_t last) {
  // A composite `last` fails the test here but does not stop it: the expectation is not fatal, and
  // the message gives the number.
  EXPECT_TRUE(is_prime_reference(last)) << last;
  return list_up_to(last);
}

// A file that cannot be read becomes "(none)", so a file missing after one of two runs shows up as
// a difference instead of stopping the test.
Files files_in(const ScopedTempDir& dir) {
  return {dir.read(kListPath).value_or("(none)"), dir.read(kHeaderPath).value_or("(none)")};
}

// The result line decomp prints for one number, from the reference
// factorisation.
std::string result_text(const NTL::ZZ& n, const DivisionFactors& factors) {
  // The separator is empty before the first factor and " X " after it, and the cofactor uses it
  // too. For 6, with the power 2^1 and the cofactor 3, the line is "6 =  (2) X (3)". An exponent
  // of 1 is left out, and a cofactor of zero means there is none to print.
  std::ostringstream text;
  text << n;
  if (factors.number_is_prime()) {
    text << "  est un nombre premier. ";
    return text.str();
  }
  text << " =  ";
  const char* separator = "";
  for (const PrimePower& power : factors.powers) {
    text << separator << "(" << power.prime << ")";
    if (power.exponent != 1) text << "^" << power.exponent;
    separator = " X ";
  }
  if (!NTL::IsZero(factors.cofactor)) text << separator << "(" << factors.cofactor << ")";
  return text.str();
}

std::string dialogue_of(const std::string& result) {
  return texts::kDecompTitle + texts::factorisation(result);
}

// decomp on `n`, in a directory seeded with `seed`, under `ceiling`.
std::pair<std::string, Files> run_decomp(const Files& seed, const std::string& n, int64_t ceiling) {
  // The directory is new for this run, so the lists grown by decomp and by the reference cannot
  // mix.
  ScopedTempDir dir;
  dir.write(kListPath, seed.liste);
  dir.write(kHeaderPath, seed.header);
  std::string out;
  console::Console console;
  // The input is the number, then a 0 that declines another one.
  console.redirect(n + "\n0\n", &out);
  decomp(console, ceiling, dir.store());
  // Detaches the console from `out`, a local string, before the function returns.
  console.redirect("", nullptr);
  return {out, files_in(dir)};
}

// The reference: trial division with one walk, as [1] was defined.
std::pair<std::string, Files> run_reference(const Files& seed, const std::string& n) {
  ScopedTempDir dir;
  dir.write(kListPath, seed.liste);
  dir.write(kHeaderPath, seed.header);
  ListFile list(ListFile::Mode::read_append, dir.store());
  const NTL::ZZ value = NTL::conv<NTL::ZZ>(n.c_str());
  DivisionFactors factors;
  {
    // The inner block ends the walk and the unit before the files are read below. The division
    // works on `rest`, so `value` still holds N for the result line.
    Unit unit(list);
    Walk walk(list, unit.header());
    NTL::ZZ rest = value;
    factors = trial_division(rest, walk);
    walk.end(unit);
  }
  return {dialogue_of(result_text(value, factors)), files_in(dir)};
}

// The ceiling goes to decomp alone, since the reference has none. The two can agree on the files
// only when the walk of `n` needs no prime to be appended above the ceiling.
void expect_same_as_reference(const Files& seed, const std::string& n, int64_t ceiling) {
  SCOPED_TRACE(n);
  const auto [expected_out, expected_files] = run_reference(seed, n);
  const auto [out, files] = run_decomp(seed, n, ceiling);
  EXPECT_EQ(out, expected_out);
  EXPECT_EQ(files, expected_files);
}

// `seeded_last` must be prime, and `n` is text because some cases do not fit in 64 bits.
struct BelowCase {
  const char* what;
  uint64_t seeded_last;
  const char* n;
  int64_t ceiling;
};

// The walk's end follows from what is left to divide, not from N. 202 leaves 101 after the 2,
// whose integer root is 10, so the list grows to 11. In the last case the ceiling of 1000 lies
// below a list that already reaches 20011: it limits the growth, not the reading of primes already
// there, so 20011^2 still matches the reference.
TEST(FactorEquivalence, WalksBelowTheCeilingLeaveWhatTrialDivisionLeaves) {
  const BelowCase cases[] = {
      {"1: no divisor", 3, "1", 1 << 20},
      {"2: the prime message", 3, "2", 1 << 20},
      {"3: the prime message", 3, "3", 1 << 20},
      {"4 = 2^2", 3, "4", 1 << 20},
      {"6: 3 is the cofactor", 3, "6", 1 << 20},
      {"35: 7 appended only to end the walk", 3, "35", 1 << 20},
      {"202: up to 11, above isqrt(101)", 3, "202", 1 << 20},
      {"360: repeated factors", 3, "360", 1 << 20},
      {"a prime: up to the first prime above its root", 3, "1000000007", 1 << 20},
      {"a prime square: up to the prime itself", 3, "1000006000009", 1 << 20},
      {"a prime cube", 3, "1000009000027000027", 1 << 20},
      {"2^64", 3, "18446744073709551616", 1 << 20},
      {"2^64 + 1 = 274177 x 67280421310721", 3, "18446744073709551617", 1 << 24},
      {"7^40, beyond 64 bits", 3, "6366805760909027985741435139224001", 1 << 20},
      {"999983^2 x 1000003: the walk ends at the largest", 3, "999969000187000867", 1 << 20},
      {"the list already past the walk's end: nothing read or written", 997, "1009", 1 << 20},
      {"the walk ends on the list's last prime", 997, "994009", 1 << 20},
      {"the walk ends one prime past the list", 991, "994009", 1 << 20},
      {"the walk ends exactly at a prime ceiling", 3, "100140049", 10007},  // 10007^2
      {"9973 x 10007 ends at 10007, the ceiling", 3, "99799811", 10007},
      {"a ceiling below the list's end: walks within the list", 20011, "400440121", 1000},
  };
  for (const BelowCase& c : cases) {
    SCOPED_TRACE(c.what);
    expect_same_as_reference(primes_up_to(c.seeded_last), c.n, c.ceiling);
  }
}

// The size of N does not matter once the small factors are divided out: 10^2000 x 1000003 leaves
// 1000003, whose integer root is 1000, so the walk ends at 1009, far below the ceiling of 2^20.
TEST(FactorEquivalence, ThousandsOfDigitsWithSmallFactors) {
  const Files fresh = primes_up_to(3);
  NTL::ZZ n = NTL::power(NTL::ZZ(2), 3000) * NTL::power(NTL::ZZ(3), 1000) * 7;
  std::ostringstream text;
  text << n;
  expect_same_as_reference(fresh, text.str(), 1 << 20);
  // Empties the stream, or the second number would be written after the digits of the first.
  text.str("");
  text << NTL::power(NTL::ZZ(10), 2000) * 1000003;
  expect_same_as_reference(fresh, text.str(), 1 << 20);
}

// The fixed seed gives the same numbers on each run, so a failure can be repeated.
TEST(FactorEquivalence, RandomNumbersWhoseWalksStayBelowAFewMillion) {
  std::mt19937_64 random(20261215);
  auto prime_below = [&](uint64_t limit) {
    // The search goes upwards from a number that may be `limit` + 1, so the prime can lie slightly
    // above `limit`; the ceiling of 2^22, about twice the longest walk, leaves room for that.
    uint64_t p = random() % limit + 2;
    while (!is_prime_reference(p)) ++p;
    return p;
  };
  for (int i = 0; i < 40; ++i) {
    NTL::ZZ n(1);
    // From 0 to 5 small factors; with 0, N is just the largest factor or its square.
    const int small = static_cast<int>(random() % 6);
    for (int j = 0; j < small; ++j)
      n *= static_cast<long>(prime_below(random() % 2 ? 100 : 100000));
    // The largest factor: a prime below 4 10^12 (walk to at most 2 10^6),
    // or a prime below 2 10^6, alone or squared.
    switch (random() % 3) {
      case 0: n *= static_cast<long>(prime_below(4000000000000)); break;
      case 1: n *= static_cast<long>(prime_below(2000000)); break;
      default: n *= NTL::sqr(NTL::ZZ(static_cast<long>(prime_below(2000000))));
    }
    std::ostringstream text;
    text << n;
    // The list starts either almost empty or already at 99991, so walks both grow it and stay
    // within it.
    expect_same_as_reference(primes_up_to(random() % 2 ? 3 : 99991), text.str(), 1 << 22);
  }
}

// The factors are written out here because the reference would have to walk far past the ceiling.
// `last_after` is the largest prime up to the ceiling, or `seeded_last` if that is greater: a
// ceiling of 10000 gives 9973, while 1000 under a list ending at 20011 leaves 20011.
struct BeyondCase {
  const char* what;
  uint64_t seeded_last;
  const char* n;
  const char* factors;  // as decomp prints them after " =  "; "" for a prime
  int64_t ceiling;
  uint64_t last_after;  // the list's last prime afterwards
};

TEST(FactorEquivalence, BeyondTheCeilingTheFactorsInFullAndTheListUpToIt) {
  const BeyondCase cases[] = {
      {"10009^2, one prime past a prime ceiling", 3, "100180081", "(10009)^2", 10007, 10007},
      {"10007 x 10009", 3, "100160063", "(10007) X (10009)", 10007, 10007},
      {"a ceiling that is not prime", 3, "100140049", "(10007)^2", 10000, 9973},
      {"the list's end is the ceiling: nothing appended", 20011, "400640231", "(20011) X (20021)",
       1000, 20011},
      {"2^89 - 1, a prime", 3, "618970019642690137449562111", "", 100000, 99991},
      {"21-digit semiprime", 3, "210000001429000000627", "(3000000019) X (70000000033)", 100000,
       99991},
      {"30-digit semiprime", 3, "121984585375513360186543411129",
       "(150415717997621) X (810982967733749)", 1000, 997},
      {"40-digit semiprime", 3, "978029095799769338222011733121969435727",
       "(11449661936036639923) X (85419910322550466549)", 1000, 997},
      {"50-digit semiprime", 3, "6249991488210659370260396597931602340308975002603",
       "(2048307508047866354569697) X (3051295503069847155885899)", 1000, 997},
      {"60-digit semiprime", 3, "459453128651908113950142255296533478189075005675865994658211",
       "(563230499830992276885286642303) X (815746179920610688622242531037)", 1000, 997},
  };
  for (const BeyondCase& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty `factors` selects the prime message.
    const std::string result = c.n + (*c.factors == '\0' ? std::string("  est un nombre premier. ")
                                                         : std::string(" =  ") + c.factors);
    const auto [out, files] = run_decomp(primes_up_to(c.seeded_last), c.n, c.ceiling);
    EXPECT_EQ(out, dialogue_of(result));
    // Compares both files with a list built directly up to `last_after`, so a prime too many or a
    // wrong header fails too.
    EXPECT_EQ(files, primes_up_to(c.last_after));
  }
}

}  // namespace
