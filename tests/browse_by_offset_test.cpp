// The browse queries of [*] where they find their start by offset, on the
// real binary over lists of several sizes: at both sides of every
// digit-class boundary each list reaches, the output is the one the
// independent expected texts give, and the same as on the same list with
// other white space between its primes, which the program reads from its
// start. Neither list is rewritten, and nothing is said on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogue.h"
#include "expected_texts.h"
#include "list_check.h"
#include "outcome_check.h"
#include "primes_reference.h"

namespace {

using namespace texts;

// The last rank of each digit class: pi(10^d).
constexpr int64_t kClassEnds[] = {4, 25, 168, 1229, 9592};

struct Query {
  std::string input;     // the choice and the numbers typed
  std::string expected;  // what it prints after the menu; empty: checked by comparison alone
};

// The queries at one digit-class boundary: rank b is the last prime of d
// digits, b + 1 the first of d + 1.
std::vector<Query> queries_at(int64_t b, const std::vector<int64_t>& primes) {
  const int64_t below = primes[static_cast<size_t>(b - 1)];
  const int64_t above = primes[static_cast<size_t>(b)];
  const std::string low = num(below - 30 > 1 ? below - 30 : 1);
  const std::string high = num(above + 30);
  return {
      {"1\n" + num(b) + "\n", kRankPrompt + single(b)},
      {"1\n" + num(b + 1) + "\n", kRankPrompt + single(b + 1)},
      {"2\n" + num(above - 1) + "\n", kBoundPrompt + single(b)},
      {"2\n" + num(above) + "\n", kBoundPrompt + single(b + 1)},
      {"3\n" + num(b - 1) + "\n" + num(b + 2) + "\n",
       rank_pair_prompts() + kRangeStart + entries(b - 1, b + 2)},
      {"4\n" + num(below) + "\n" + num(above) + "\n",
       value_pair_prompts() + kRangeStart + entries(b, b + 1)},
      {"4\n" + num(below + 1) + "\n" + num(above + 1) + "\n",
       value_pair_prompts() + kRangeStart + entries(b + 1, b + 1)},
      {"5\n" + low + "\n" + high + "\n2\n2\n", ""},
      {"5\n" + low + "\n" + high + "\n6\n2\n", ""},
  };
}

// The list of `primes` with other white space between them after the first two:
// line ends, tabs and runs of blanks.
std::string hand_spaced(const std::vector<int64_t>& primes) {
  static const char* const kSpaces[] = {"\n", "  ", "\t", " \n ", " "};
  std::string text;
  for (size_t i = 0; i < primes.size(); ++i) {
    text += std::to_string(primes[i]);
    text += i < 2 ? " " : kSpaces[i % 5];
  }
  return text + "\n";
}

dialogue::Outcome browse(const std::string& list, const std::string& header,
                         const std::string& queries) {
  return dialogue::run(
      {.input = "2\n*\n" + queries + "0\n0\n0\n", .liste = list, .header = header});
}

TEST(BrowseByOffset, QueriesAtDigitClassBoundariesMatchSequentialReading) {
  for (int64_t limit : {1'300, 11'000, 110'000}) {
    SCOPED_TRACE("primes up to " + num(limit));
    const std::vector<int64_t> primes = reference_primes<int64_t>(limit);
    const int64_t count = static_cast<int64_t>(primes.size());
    const int64_t last = primes.back();
    const std::string header = num(count) + " " + num(last);
    std::string input;
    std::string shown;
    std::vector<Query> queries = {
        {"1\n" + num(count) + "\n", kRankPrompt + single(count)},
        {"2\n" + num(last) + "\n", kBoundPrompt + single(count)},
        {"2\n" + num(last - 1) + "\n", kBoundPrompt + single(count - 1)},
        {"3\n" + num(count - 2) + "\n" + num(count) + "\n",
         rank_pair_prompts() + kRangeStart + entries(count - 2, count)},
    };
    for (int64_t b : kClassEnds) {
      if (b < count) {
        std::vector<Query> at = queries_at(b, primes);
        queries.insert(queries.end(), at.begin(), at.end());
      }
    }
    // The runs of [5] come last: their answers are checked by comparison
    // alone, every other answer is known beforehand.
    std::stable_partition(queries.begin(), queries.end(),
                          [](const Query& query) { return !query.expected.empty(); });
    for (const Query& query : queries) {
      input += query.input;
      if (!query.expected.empty()) shown += browse_menu(count, last) + query.expected;
    }
    shown += browse_menu(count, last);  // before the first run of [5]
    const std::string canonical = list_check::list_text(primes, primes.size());
    const std::string spaced = hand_spaced(primes);
    dialogue::Outcome by_offset = browse(canonical, header, input);
    dialogue::Outcome sequential = browse(spaced, header, input);
    EXPECT_TRUE(
        dialogue::matches(sequential, {.out = sequential.out, .liste = spaced, .header = header}));
    EXPECT_TRUE(dialogue::matches(by_offset,
                                  {.out = sequential.out, .liste = canonical, .header = header}));
    const std::string start = main_menu() + banner(count, last) + ask(count, last) + shown;
    EXPECT_EQ(sequential.out.substr(0, start.size()), start);
    EXPECT_TRUE(sequential.out.ends_with(browse_menu(count, last) + ask(count, last) +
                                         listing_header() + main_menu()));
  }
}

}  // namespace
