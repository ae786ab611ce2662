// A write to liste1.txt that fails (here: the file size limit of the process,
// RLIMIT_FSIZE, reached during a large extension) ends the program with
// status 2 and one French sentence on standard error. Every prime whose bytes
// reached the file stays in it and is counted, a number cut off by the limit
// is removed, and the next start finds nothing to repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue.h"
#include "list_check.h"
#include "listing_texts.h"
#include "live_run.h"
#include "temp_dir.h"

namespace {

using dialogue::main_menu;
using live::milliseconds;
using namespace listing;

constexpr milliseconds kPatience{60000};

const std::string kSentence =
    "Impossible d'ecrire dans le fichier liste1.txt (la taille permise pour un fichier est "
    "atteinte) : les nombres premiers deja ecrits restent comptes dans NN1.txt.\n";

// The length of the list text of the first n primes, for every n.
std::vector<int64_t> text_lengths(const std::vector<int64_t>& primes) {
  std::vector<int64_t> lengths{0};
  for (int64_t p : primes) lengths.push_back(lengths.back() + num(p).size() + 1);
  return lengths;
}

TEST(WriteFailure, FileSizeLimitKeepsAndCountsEveryWholePrimeWritten) {
  const std::vector<int64_t> primes = list_check::primes_up_to(3000000);
  const std::vector<int64_t> lengths = text_lengths(primes);
  constexpr int64_t kSeeded = 9592;  // the primes below 100000
  struct Case {
    const char* what;
    int64_t limit;  // bytes
    bool after_blank;  // the limit falls just after the blank of a prime
  };
  const Case cases[] = {
      {"the limit cuts a number in two", lengths[kSeeded] + 150000, false},
      {"the limit falls just after a blank", lengths[20000], true},
      {"no room for a single prime", lengths[kSeeded], true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    write_file("liste1.txt", list_check::list_text(primes, kSeeded));
    write_file("NN1.txt", num(kSeeded) + " " + num(primes[kSeeded - 1]));
    live::Run run({.input = "2\n=3000000\n0\n0\n", .file_size_limit = c.limit});
    live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(ending.status, 2);
    EXPECT_EQ(run.err(), kSentence);
    EXPECT_EQ(run.out(), main_menu() + banner(kSeeded, primes[kSeeded - 1]) +
                             ask(kSeeded, primes[kSeeded - 1]));
    // Every prime whose text fits under the limit, and not one more.
    int64_t fits = std::upper_bound(lengths.begin(), lengths.end(), c.limit) - lengths.begin() - 1;
    ASSERT_LT(fits, static_cast<int64_t>(primes.size()));
    ASSERT_EQ(lengths[fits] == c.limit, c.after_blank);
    EXPECT_EQ(read_file("liste1.txt"), list_check::list_text(primes, fits));
    EXPECT_EQ(read_file("NN1.txt"), num(fits) + " " + num(primes[fits - 1]));
    EXPECT_TRUE(list_check::quiet_restart());
  }
}

}  // namespace
