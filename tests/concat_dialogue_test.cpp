// The concatenation menu end to end, on the real binary from a fresh list:
// the splits of one number, the search over a range in both display modes,
// and the silent re-asks; exact bytes of the output and of both files, which
// must hold exactly the primes the tested pieces needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue.h"
#include "expected_texts.h"
#include "outcome_check.h"
#include "primes_reference.h"

namespace {

using namespace texts;

// --- Expected list growth ------------------------------------------------------

// The prime that one test of s must list: the smallest prime factor of a
// composite, the first prime above the integer square root of a prime; the
// initial list's 3 when less is needed (0, 1 and 2 need nothing).
uint64_t needed(uint64_t s) {
  uint64_t need = 3;
  if (s < 3) return need;
  for (uint64_t d = 2; d * d <= s; ++d) {
    if (s % d == 0) return std::max(need, d);
  }
  uint64_t root = 0;
  while ((root + 1) * (root + 1) <= s) ++root;
  uint64_t next = root + 1;
  while (!is_prime_reference(next)) ++next;
  return std::max(need, next);
}

// The values tested for the digits of n: every piece when a prime piece
// starts at the first digit, otherwise only the pieces that start there.
std::vector<uint64_t> pieces_tested(const std::string& n) {
  std::vector<uint64_t> values;
  bool prime_at_first = false;
  for (size_t start = 0; start < n.size(); ++start) {
    if (start == 1 && !prime_at_first) break;
    for (size_t length = 1; start + length <= n.size(); ++length) {
      uint64_t value = std::stoull(n.substr(start, length));
      values.push_back(value);
      if (start == 0 && is_prime_reference(value)) prime_at_first = true;
    }
  }
  return values;
}

struct Files {
  std::string list;
  std::string header;
};

// Both files after tests of `values` from a fresh list.
Files files_after(const std::vector<uint64_t>& values) {
  uint64_t last = 3;
  for (uint64_t value : values) last = std::max(last, needed(value));
  ListText files = list_up_to(last);
  return {files.liste, files.header};
}

// The values a search tests: each number of choice 2; each number of choice
// 3, and the pieces of the primes.
std::vector<uint64_t> search_tested(int choice, uint64_t lo, uint64_t hi) {
  std::vector<uint64_t> values;
  for (uint64_t n = lo; n <= hi; ++n) {
    if (choice == 3) {
      values.push_back(n);
      if (!is_prime_reference(n)) continue;
    }
    for (uint64_t value : pieces_tested(std::to_string(n))) values.push_back(value);
  }
  return values;
}

void expect_run(const dialogue::Outcome& run, const std::string& out, const Files& files) {
  EXPECT_TRUE(dialogue::matches(run, {out, files.list, files.header}));
}

// --- Splits of one number ------------------------------------------------------

struct SplitsCase {
  const char* n;
  std::vector<std::string> splits;
};

TEST(ConcatDialogue, SplitsOfOneNumber) {
  const SplitsCase cases[] = {
      {"7", {"7"}},
      {"2", {"2"}},
      {"1", {}},
      {"4", {}},
      {"10", {}},  // only 1 and 10 are tested
      {"23", {"2 3", "23"}},
      {"22", {"2 2"}},  // 22 itself is not prime
      {"113", {"11 3", "113"}},
      {"1111", {"11 11"}},
      {"203", {"2 03"}},  // the piece 03 keeps its zero
      {"3137", {"3 13 7", "3 137", "31 3 7", "31 37", "313 7", "3137"}},
      {"2357", {"2 3 5 7", "23 5 7", "2357"}},
  };
  for (const SplitsCase& c : cases) {
    SCOPED_TRACE(c.n);
    dialogue::Outcome run = dialogue::run({.input = std::string("4\n1\n") + c.n + "\n0\n0\n0\n"});
    expect_run(run,
               main_menu() + concat_menu() + kNumberPrompt + splits_text(c.n, c.splits) +
                   concat_menu() + main_menu(),
               files_after(pieces_tested(c.n)));
  }
}

TEST(ConcatDialogue, ZeroIsAskedAgainAndEachNumberGetsAFreshTable) {
  // A longer number first: nothing of its table may show in the shorter one.
  dialogue::Outcome run = dialogue::run({.input = "4\n1\n0\n3137\n1\n22\n0\n0\n0\n"});
  std::vector<uint64_t> tested = pieces_tested("3137");
  for (uint64_t value : pieces_tested("22")) tested.push_back(value);
  expect_run(run,
             main_menu() + concat_menu() + kNumberPrompt + kNumberPrompt +
                 splits_text("3137", {"3 13 7", "3 137", "31 3 7", "31 37", "313 7", "3137"}) +
                 kNumberPrompt + splits_text("22", {"2 2"}) + concat_menu() + main_menu(),
             files_after(tested));
}

TEST(ConcatDialogue, MenuRefusesFourAndReturnsOnZero) {
  dialogue::Outcome run = dialogue::run({.input = "4\n4\n\n0\n0\n"});
  expect_run(run, main_menu() + concat_menu() + kChoicePrompt + kChoicePrompt + main_menu(),
             files_after({}));
}

// --- Search over a range -------------------------------------------------------

struct SearchCase {
  const char* what;
  int choice;
  uint64_t lo, hi;
  bool count_only;
  const char* found;  // the full list's numbers with their counts
  int total;
};

TEST(ConcatDialogue, SearchOverARange) {
  const SearchCase cases[] = {
      {"every number of 1..30", 2, 1, 30, false,
       "2[1]  3[1]  5[1]  7[1]  11[1]  13[1]  17[1]  19[1]  22[1]  23[2]  25[1]  27[1]  29[1]  ",
       13},
      {"every number of 1..30, count only", 2, 1, 30, true, "", 13},
      {"primes of 1..100", 3, 1, 100, false, "23[2]  37[2]  53[2]  73[2]  ", 4},
      {"primes of 1..100, count only", 3, 1, 100, true, "", 4},
      {"primes of 2300..2400", 3, 2300, 2400, false,
       "2311[4]  2333[4]  2341[3]  2347[4]  2357[3]  2371[3]  2377[4]  2383[4]  2389[4]  "
       "2393[2]  ",
       10},
      {"5..5", 2, 5, 5, false, "5[1]  ", 1},
      {"4..4: nothing qualifies", 2, 4, 4, false, "", 0},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string lo = std::to_string(c.lo), hi = std::to_string(c.hi);
    dialogue::Outcome run = dialogue::run({.input = "4\n" + std::to_string(c.choice) + "\n" + lo +
                                                    "\n" + hi + "\n" + (c.count_only ? "1" : "0") +
                                                    "\n0\n0\n"});
    expect_run(run,
               main_menu() + concat_menu() + search_questions() +
                   search_text(c.choice, lo, hi, c.count_only, c.found, c.total) + concat_menu() +
                   main_menu(),
               files_after(search_tested(c.choice, c.lo, c.hi)));
  }
}

TEST(ConcatDialogue, ReversedBoundsBringAllThreeQuestionsAgain) {
  // 0 is refused at a bound; 30 then 1 are reversed; then 5 and 5.
  dialogue::Outcome run = dialogue::run({.input = "4\n2\n0\n30\n1\n0\n5\n5\n0\n0\n0\n"});
  expect_run(run,
             main_menu() + concat_menu() + kLowerPrompt + search_questions() + search_questions() +
                 search_text(2, "5", "5", false, "5[1]  ", 1) + concat_menu() + main_menu(),
             files_after(search_tested(2, 5, 5)));
}

}  // namespace
