// The plans of lines for each menu. Numbers stay small (a few thousand, a
// factorisation below 10^12) so that a session takes milliseconds; the
// listing's ranks and bounds follow the count of primes surely listed.
#include "random_session.h"

#include <algorithm>
#include <iterator>

#include "expected_texts.h"

using texts::nth_prime;
using texts::num;

namespace {

// Lines that each kind of prompt refuses, whatever the state of the list.
const char* const kMenuRefused[] = {"", "6", " 1", "12", "a", "=2", "*", "-1"};
const char* const kYesNoRefused[] = {"2", "oui", "", "00", "-0"};
// Modes 4, 9 and 11 with 0 refused.
const char* const kNumberRefused[] = {"0", "-5", "+", "05", "1e3", "2 5", "abc", "+0", "=3", "*"};
// The listing's lines that controle refuses, "=" ones included: their "="
// counts for the next line accepted.
const char* const kListingRefused[] = {"=",  "=abc", "==5", "=-0", "=+", "=*", "x",
                                       "-0", "+0",   "* ",  "05",  "",   "--3"};

template <size_t N>
constexpr int size_of(const char* const (&)[N]) {
  return static_cast<int>(N);
}

}  // namespace

RandomSession::RandomSession(uint64_t seed, int64_t count) : random_(seed), count_(count) {}

std::string RandomSession::input() {
  for (int64_t visits = pick(1, 6); visits > 0; --visits) main_visit();
  line("0");
  return input_;
}

int64_t RandomSession::pick(int64_t low, int64_t high) {
  return std::uniform_int_distribution<int64_t>(low, high)(random_);
}

bool RandomSession::chance(int one_in) { return pick(1, one_in) == 1; }

void RandomSession::line(const std::string& text) {
  input_ += text;
  input_ += chance(12) ? "\r\n" : "\n";
}

void RandomSession::line(const char* prefix, int64_t value) {
  std::string text(prefix);
  text += num(value);
  line(text);
}

void RandomSession::refusals(const char* const* lines, int size) {
  while (chance(4)) line(lines[pick(0, size - 1)]);
}

void RandomSession::main_visit() {
  refusals(kMenuRefused, size_of(kMenuRefused));
  switch (pick(1, 9)) {
    case 1:
    case 2: return factorisation();
    case 3:
    case 4:
    case 5: return listing();
    case 6:
    case 7: return range_of_primes();
    case 8: return concatenations();
    default: return line("5");  // the explanation
  }
}

void RandomSession::factorisation() {
  line("1");
  for (bool again = true; again;) {
    refusals(kNumberRefused, size_of(kNumberRefused));
    switch (pick(1, 4)) {
      case 1: line(num(pick(1, 2000))); break;
      case 2: line(num(pick(1, 1000000))); break;
      case 3: line("+", pick(1, 100000)); break;
      default: {  // a product of small primes, up to 10^12
        int64_t n = 1;
        for (int64_t factors = pick(1, 8); factors > 0; --factors) {
          int64_t p = nth_prime(pick(1, 60));
          if (n <= 1000000000000 / p) n *= p;
        }
        line(num(n));
      }
    }
    refusals(kYesNoRefused, size_of(kYesNoRefused));
    again = chance(3);
    line(again ? "1" : "0");
  }
}

void RandomSession::listing() {
  line("2");
  for (int64_t commands = pick(1, 8); commands > 0; --commands) listing_command();
  refusals(kListingRefused, size_of(kListingRefused));
  line(chance(2) ? "0" : "=0");
}

void RandomSession::listing_command() {
  refusals(kListingRefused, size_of(kListingRefused));
  int64_t last = nth_prime(count_);
  switch (pick(1, 7)) {
    case 1: {  // [K], sometimes "+K"
      int64_t k = pick(1, 30);
      line(chance(4) ? "+" : "", k);
      count_ += k;
      return;
    }
    case 2:  // [-K], below the last prime now and then (asked again)
      return line("-", std::max<int64_t>(1, last + pick(-20, 150)));
    case 3: {  // [=K], below the count now and then (asked again)
      int64_t k = std::max<int64_t>(1, count_ + pick(-3, 25));
      line("=", k);
      count_ = std::max(count_, k);
      return;
    }
    case 4: return line("=-", std::max<int64_t>(1, last + pick(-20, 150)));
    case 5:
    case 6:
      // "*" is offered only beyond 2 and 3; a count surely listed tells.
      if (count_ > 2) return browse();
      return line(num(pick(1, 5)));
    default: return line(num(pick(1, 10)));
  }
}

void RandomSession::browse() {
  line("*");
  int64_t last = nth_prime(count_);
  const char* const* refused = kNumberRefused;
  const int size = size_of(kNumberRefused);
  for (int64_t queries = pick(0, 4); queries > 0; --queries) {
    refusals(kMenuRefused, size_of(kMenuRefused));
    int64_t choice = pick(1, 5);
    line(num(choice));
    switch (choice) {
      case 1:
        refusals(refused, size);
        if (chance(5)) line(num(count_ + pick(1, 1000)));  // beyond the list: asked again
        line(num(pick(1, count_)));
        break;
      case 2:
        refusals(refused, size);
        line(num(pick(1, last)));
        break;
      case 3:
        if (chance(5)) {  // the wrong order: both asked again
          line(num(count_));
          line(num(1));
        }
        line(num(pick(1, count_)));
        line(num(count_));
        break;
      default:  // [4] and [5] share their bounds
        bounds(refused, size, last);
        if (choice == 5) {
          line(num(pick(1, 8)));     // the difference
          if (chance(5)) line("1");  // a minimum below 2: asked again
          line(num(pick(2, 4)));
        }
    }
  }
  refusals(kMenuRefused, size_of(kMenuRefused));
  line("0");
}

void RandomSession::bounds(const char* const* refused, int size, int64_t high_limit) {
  if (chance(5)) {  // the wrong order: both asked again
    line(num(high_limit));
    line(num(1));
  }
  refusals(refused, size);
  int64_t low = pick(1, high_limit);
  line(num(low));
  refusals(refused, size);
  line(num(pick(low, high_limit)));
}

void RandomSession::range_of_primes() {
  line("3");
  bounds(kNumberRefused, size_of(kNumberRefused), 5000);
  refusals(kYesNoRefused, size_of(kYesNoRefused));
  line(chance(2) ? "1" : "0");
}

void RandomSession::concatenations() {
  line("4");
  for (int64_t choices = pick(1, 3); choices > 0; --choices) {
    refusals(kMenuRefused, size_of(kMenuRefused));
    int64_t choice = pick(1, 3);
    line(num(choice));
    if (choice == 1) {
      for (bool again = true; again;) {
        refusals(kNumberRefused, size_of(kNumberRefused));
        line(num(pick(1, 100000000)));
        again = chance(3);
        line(again ? "1" : "0");
      }
      continue;
    }
    int64_t low = pick(1, 3000);
    line(num(low));
    line(num(pick(low, 3000)));
    line(chance(2) ? "1" : "0");
  }
  line("0");
}
