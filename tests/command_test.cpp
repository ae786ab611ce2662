// The commands of the shell on the real binary: each answer against a peer
// that computes the same (primesieve, primecount, coreutils' factor, a small
// reference for the splits), without --etendre with the directory left
// exactly as it was, with --etendre against the menus on the same list; the
// refusals of wrong arguments, -C, a directory closed to writing, the
// standard output gone or closed, a signal, and a command beside the menus
// on one list.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "list_check.h"
#include "live_run.h"
#include "primes_reference.h"
#include "primesieve_command.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;

struct Answer {
  std::string out;
  std::string err;
  int status;
};

Answer command(const ScopedTempDir& dir, const std::vector<std::string>& arguments,
               const std::string& input = "") {
  live::Run run({.directory = dir.path(), .arguments = arguments, .input = input});
  const live::Ending ending = run.finish(kPatience);
  return {run.out(), run.err(), ending.status};
}

// What a shell command prints.
std::string shell(const std::string& line) {
  std::string text;
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

std::string num(int64_t value) { return std::to_string(value); }

// The number of primes up to x, and the prime of a rank, by primesieve.
int64_t pi(int64_t x) { return x < 2 ? 0 : primesieve_command::count(1, x); }
std::string nth(int64_t rank) { return num(primesieve_command::nth_prime(rank)); }

struct PeerCase {
  std::vector<std::string> arguments;
  std::string expected;  // standard output
  int status;
};

// Every file of `dir` with its bytes and the time it last changed: a file
// created, removed, written or rewritten with the same bytes shows.
std::map<std::string, std::pair<std::string, int64_t>> snapshot(const ScopedTempDir& dir) {
  std::map<std::string, std::pair<std::string, int64_t>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    struct stat info {};
    ::stat(entry.path().c_str(), &info);
    const std::string name = entry.path().filename().string();
    files[name] = {dir.read(name).value_or("(unreadable)"),
                   int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
  }
  return files;
}

void expect_answer(const ScopedTempDir& dir, const PeerCase& c,
                   const std::vector<std::string>& options) {
  std::vector<std::string> arguments = c.arguments;
  arguments.insert(arguments.end(), options.begin(), options.end());
  SCOPED_TRACE(testing::PrintToString(arguments));
  const Answer answer = command(dir, arguments);
  EXPECT_EQ(answer.out, c.expected);
  EXPECT_EQ(answer.status, c.status);
  if (c.status == 0) {
    EXPECT_EQ(answer.err, "");
  }
}

// The answer without --etendre, the directory left exactly as it was.
void expect_answer_leaving_all(const ScopedTempDir& dir, const PeerCase& c) {
  const auto before = snapshot(dir);
  expect_answer(dir, c, {});
  EXPECT_EQ(snapshot(dir), before) << testing::PrintToString(c.arguments);
}

// Each case without --etendre, where nothing changes, then with it, where
// the list grows as the menus grow it; at the end every case once more
// without it, on the list the growths left, which holds many answers now.
void expect_answers(const ScopedTempDir& dir, const std::vector<PeerCase>& cases) {
  for (const PeerCase& c : cases) {
    expect_answer_leaving_all(dir, c);
    expect_answer(dir, c, {"--etendre"});
  }
  EXPECT_TRUE(list_check::consistent(dir));
  for (const PeerCase& c : cases) expect_answer_leaving_all(dir, c);
}

// premier, rang, precedent and suivant, before and after the list reaches
// them, against primesieve's n-th prime and count.
TEST(CommandsAgainstPeers, PrimesByRankAndByValue) {
  ScopedTempDir dir;
  expect_answers(dir, {
                          {{"premier", "1"}, "2\n", 0},
                          {{"premier", "3"}, "5\n", 0},
                          {{"premier", "1000"}, nth(1000) + "\n", 0},
                          {{"premier", "1e6"}, nth(1000000) + "\n", 0},
                          {{"premier", "78498"}, nth(78498) + "\n", 0},  // within the list now
                          {{"rang", "2"}, "1\n", 0},
                          {{"rang", "7919"}, "1000\n", 0},
                          {{"rang", "15485863"}, num(pi(15485863)) + "\n", 0},  // the last listed
                          {{"rang", "32452843"}, num(pi(32452843)) + "\n", 0},  // beyond the list
                          {{"rang", "1"}, "", 1},
                          {{"rang", "7917"}, "", 1},
                          {{"rang", "40000001"}, "", 1},  // beyond the list, not prime
                          {{"precedent", "2"}, "2\n", 0},
                          {{"precedent", "10^6"}, nth(pi(1000000)) + "\n", 0},
                          {{"precedent", "10^6+3"}, "1000003\n", 0},
                          {{"precedent", "50000000"}, nth(pi(50000000)) + "\n", 0},
                          {{"suivant", "1"}, "2\n", 0},
                          {{"suivant", "2"}, "2\n", 0},
                          {{"suivant", "999984"}, "1000003\n", 0},
                          {{"suivant", "60000000"}, nth(pi(59999999) + 1) + "\n", 0},
                          {{"suivant", "2^26"}, nth(pi((1 << 26) - 1) + 1) + "\n", 0},
                      });
}

// rang of a number that is not prime says so on standard error.
TEST(CommandsAgainstPeers, RangOfANumberThatIsNotPrimeSaysWhy) {
  ScopedTempDir dir;
  const Answer answer = command(dir, {"rang", "91"});
  EXPECT_EQ(answer.out, "");
  EXPECT_EQ(answer.err, "91 n'est pas un nombre premier : il n'a pas de rang.\n");
  EXPECT_EQ(answer.status, 1);
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// compter against primesieve and primecount, by sieve and by formula;
// lister against primesieve's primes, and with their ranks.
TEST(CommandsAgainstPeers, CountsAndListsOfRanges) {
  ScopedTempDir dir;
  auto ranked = [](int64_t lo, int64_t hi) {
    std::string text;
    int64_t rank = pi(lo - 1);
    for (const std::string& p :
         split_lines(shell("primesieve " + num(lo) + " " + num(hi) + " -p"))) {
      text += num(++rank) + " " + p + "\n";
    }
    return text;
  };
  expect_answers(
      dir,
      {
          {{"compter", "1", "1"}, "0\n", 0},
          {{"compter", "1", "2"}, "1\n", 0},
          {{"compter", "100", "200"}, "21\n", 0},
          {{"compter", "10^12", "10^12+10^6"},
           num(primesieve_command::count(1000000000000, 1000001000000)) + "\n",
           0},
          {{"compter", "1", "1e9"}, "50847534\n", 0},
          {{"compter", "1", "1e11"}, shell("primecount 1e11"), 0},
          {{"compter", "123456789", "10^11+7"},
           num(std::stoll(shell("primecount 100000000007")) -
               std::stoll(shell("primecount 123456788"))) +
               "\n",
           0},
          {{"lister", "1", "1"}, "", 0},
          {{"lister", "24", "28"}, "", 0},
          {{"lister", "1", "1e5"}, shell("primesieve 1e5 -p"), 0},
          {{"lister", "10^12", "10^12+2000"}, shell("primesieve 1e12 1000000002000 -p"), 0},
          {{"lister", "4294967000", "4294968000"}, shell("primesieve 4294967000 4294968000 -p"), 0},
          {{"lister", "1", "30", "--rangs"}, ranked(1, 30), 0},
          {{"lister", "--rangs", "99990", "100100"}, ranked(99990, 100100), 0},
          {{"lister", "3000000", "3001000", "--rangs"}, ranked(3000000, 3001000), 0},
      });
}

// The runs of consecutive primes with gap g and at least m of them, by a
// plain sieve: one run a line.
std::string runs_of(const std::vector<int64_t>& primes, int64_t gap, int64_t minimum) {
  std::string text;
  for (size_t i = 0; i < primes.size();) {
    size_t j = i;
    while (j + 1 < primes.size() && primes[j + 1] - primes[j] == gap) ++j;
    if (static_cast<int64_t>(j - i + 1) >= minimum) {
      for (size_t k = i; k <= j; ++k) {
        if (k > i) text += ' ';
        text += num(primes[k]);
      }
      text += "\n";
    }
    i = j + 1;
  }
  return text;
}

std::string runs_reference(int64_t lo, int64_t hi, int64_t gap, int64_t minimum) {
  std::vector<int64_t> primes;
  for (int64_t p : reference_primes<int64_t>(hi)) {
    if (p >= lo) primes.push_back(p);
  }
  return runs_of(primes, gap, minimum);
}

TEST(CommandsAgainstPeers, RunsWithAGap) {
  ScopedTempDir dir;
  expect_answers(dir, {
                          {{"ecarts", "1", "1000", "2"}, runs_reference(1, 1000, 2, 2), 0},
                          {{"ecarts", "2", "3", "1"}, "2 3\n", 0},
                          {{"ecarts", "3", "3", "2"}, "", 0},
                          {{"ecarts", "1", "1e6", "6", "3"}, runs_reference(1, 1000000, 6, 3), 0},
                          {{"ecarts", "5", "1e5", "2"}, runs_reference(5, 100000, 2, 2), 0},
                          {{"ecarts", "1", "2e6", "30", "3"}, runs_reference(1, 2000000, 30, 3), 0},
                          {{"ecarts", "1", "1000", "6", "4"}, runs_reference(1, 1000, 6, 4), 0},
                          {{"ecarts", "2", "3", "2^63-1"}, "", 0},
                      });
}

// facteurs against coreutils' factor, one number at a time and from
// standard input; estpremier against the same.
TEST(CommandsAgainstPeers, FactorsAndPrimality) {
  ScopedTempDir dir;
  const std::vector<std::string> numbers = {"1",
                                            "2",
                                            "4",
                                            "360",
                                            "1001",
                                            "2147483647",
                                            "4294967297",
                                            "2305843009213693951",
                                            "18446744073709551615",
                                            "18446744073709551617",
                                            "1000000000000000009",
                                            "999985999949",  // 999983 * 1000003
                                            "618970019642690137449562111",
                                            "2535301200456458802993406410751",          // 2^101 - 1
                                            "170141183460469231731687303715884105727",  // 2^127 - 1
                                            "1267650600228229401496703205375",
                                            "1208925819614629174706176"};  // 2^80
  std::vector<PeerCase> cases;
  for (const std::string& n : numbers) {
    const std::string factored = shell("factor " + n);
    cases.push_back({{"--plafond", "1000000", "facteurs", n}, factored, 0});
    const bool prime = factored == n + ": " + n + "\n";
    cases.push_back(
        {{"--plafond", "1000000", "estpremier", n}, prime ? "oui\n" : "non\n", prime ? 0 : 1});
  }
  cases.push_back({{"facteurs", "2^32+1", "10^6"},
                   "4294967297: 641 6700417\n1000000: 2 2 2 2 2 2 5 5 5 5 5 5\n",
                   0});
  cases.push_back({{"estpremier", "0"}, "non\n", 1});
  cases.push_back({{"--plafond", "1000000", "estpremier", "2^127-1"}, "oui\n", 0});
  cases.push_back({{"--plafond", "1000000", "estpremier", "2^128+1"}, "non\n", 1});
  expect_answers(dir, cases);

  // Standard input: random 64-bit numbers, one a line.
  std::mt19937_64 random(24);
  std::string input;
  for (int i = 0; i < 400; ++i) input += num(static_cast<int64_t>(random() >> 1) | 1) + "\n";
  const std::filesystem::path file = dir.path() / "numbers.txt";
  write_file(file, input);
  const Answer answer = command(dir, {"--plafond", "1000000", "facteurs"}, input);
  EXPECT_EQ(answer.out, shell("factor < " + file.string()));
  EXPECT_EQ(answer.status, 0);
}

// A line that is not a number is refused on standard error; the others are
// answered, and the status says a line was refused.
TEST(CommandsAgainstPeers, FactorsFromStandardInputRefuseWhatIsNoNumber) {
  ScopedTempDir dir;
  const Answer answer = command(dir, {"facteurs"}, "12\n\nabc\n  \n2^10\r\n0\n1001");
  EXPECT_EQ(answer.out, "12: 2 2 3\n1024: 2 2 2 2 2 2 2 2 2 2\n1001: 7 11 13\n");
  EXPECT_EQ(answer.err,
            "premiers : facteurs : argument \"abc\" refuse : un entier d'au moins 1 (en chiffres, "
            "ou en expression avec + - * ^ et la notation 1e12) est attendu.\n"
            "premiers : facteurs : argument \"0\" refuse : un entier d'au moins 1 (en chiffres, "
            "ou en expression avec + - * ^ et la notation 1e12) est attendu.\n");
  EXPECT_EQ(answer.status, 64);
}

// Lines of any length on standard input: a number past the size bound is
// refused by a sentence that names the bound and shows the line cut, and a
// tower of a million powers is read without exhausting the stack (it once
// ended in a segmentation fault).
TEST(CommandsAgainstPeers, FactorsFromStandardInputOfAnyLength) {
  std::string tower;
  for (int i = 0; i < 1000000; ++i) tower += "1^";
  const std::string digits(2000001, '1');
  ScopedTempDir dir;
  const Answer answer = command(dir, {"facteurs"},
                                tower + "1\n2^4194304\n" + digits + "\n" + tower + "\n12\n");
  EXPECT_EQ(answer.out, "1:\n12: 2 2 3\n");
  const std::string bound =
      " refuse : un nombre de son calcul atteint 2^4194304 (2^22 bits, environ 1262612 "
      "chiffres), la limite des nombres ecrits en argument ; ecrivez un nombre plus petit.\n";
  EXPECT_EQ(answer.err,
            "premiers : facteurs : argument \"2^4194304\"" + bound +
                "premiers : facteurs : argument \"" + std::string(40, '1') +
                "...\" (2000001 caracteres)" + bound + "premiers : facteurs : argument \"" +
                tower.substr(0, 40) +
                "...\" (2000000 caracteres) refuse : un entier d'au moins 1 (en chiffres, ou en "
                "expression avec + - * ^ et la notation 1e12) est attendu.\n");
  EXPECT_EQ(answer.status, 64);
}

// Every split of a number's digits into primes, pieces with their leading
// zeros, in increasing order of the pieces' lengths.
void splits(const std::string& digits, size_t from, std::vector<std::string>& pieces,
            std::string& text) {
  if (from == digits.size()) {
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) text += ' ';
      text += pieces[i];
    }
    text += "\n";
    return;
  }
  for (size_t length = 1; from + length <= digits.size(); ++length) {
    const std::string piece = digits.substr(from, length);
    if (!is_prime_reference(std::stoull(piece))) continue;
    pieces.push_back(piece);
    splits(digits, from + length, pieces, text);
    pieces.pop_back();
  }
}

std::string splits_reference(const std::string& digits) {
  std::vector<std::string> pieces;
  std::string text;
  splits(digits, 0, pieces, text);
  return text;
}

// Whether n splits into primes (into two at least, with `second`).
bool splits_into_primes(uint64_t n, bool second) {
  const std::string text = splits_reference(num(static_cast<int64_t>(n)));
  const auto count = std::count(text.begin(), text.end(), '\n');
  return second ? is_prime_reference(n) && count >= 2 : count >= 1;
}

std::string concatenations_reference(uint64_t lo, uint64_t hi, bool primes_only) {
  std::string text;
  for (uint64_t n = lo; n <= hi; ++n) {
    if (splits_into_primes(n, primes_only)) text += num(static_cast<int64_t>(n)) + "\n";
  }
  return text;
}

TEST(CommandsAgainstPeers, SplitsOfDigitsIntoPrimes) {
  ScopedTempDir dir;
  std::vector<PeerCase> cases;
  for (const char* n : {"1", "2", "4", "2357", "1113", "307", "10007", "373379", "2333",
                        "1000000007", "22222222222", "3137113"}) {
    cases.push_back({{"decoupages", n}, splits_reference(n), 0});
  }
  cases.push_back({{"decoupages", "2^13-1"}, splits_reference("8191"), 0});
  cases.push_back({{"concatenations", "1", "500"}, concatenations_reference(1, 500, false), 0});
  cases.push_back(
      {{"concatenations", "1", "3000", "--premiers"}, concatenations_reference(1, 3000, true), 0});
  cases.push_back({{"concatenations", "--premiers", "10^6", "10^6+3000"},
                   concatenations_reference(1000000, 1003000, true),
                   0});
  cases.push_back({{"concatenations", "37", "37"}, "37\n", 0});
  cases.push_back({{"concatenations", "8", "9"}, "", 0});
  expect_answers(dir, cases);
}

std::string repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// The files of `dir`.
ListText files_of(const ScopedTempDir& dir) {
  return {dir.read("liste1.txt").value_or("-"), dir.read("NN1.txt").value_or("-")};
}

// Each command with --etendre and the dialogue that asks the same, each on
// its own copy of one list: the same answer, and the same list left behind,
// byte for byte. Without --etendre, the same answer and the list as it was.
TEST(CommandsAgainstTheMenus, SameAnswerAndSameListOnTheSameList) {
  const ListText start = list_up_to(7919);  // 1000 primes
  const struct {
    std::vector<std::string> arguments;
    std::string answer;
    std::string input;     // the dialogue
    std::string in_menus;  // the same answer as the dialogue shows it
  } cases[] = {
      {{"facteurs", "999985999949"},
       "999985999949: 999983 1000003\n",
       "1\n999985999949\n0\n0\n",
       "999985999949 =  (999983) X (1000003)"},
      {{"facteurs", "2^40"},
       "1099511627776:" + repeated(" 2", 40) + "\n",
       "1\n1099511627776\n0\n0\n",
       "1099511627776 =  (2)^40"},
      {{"premier", "5000"},
       "48611\n",
       "2\n=5000\n0\n0\n",
       "5000 eme nombre premier : "
       "   [ 5000 : 48611 ]"},
      {{"premier", "700"}, "5279\n", "2\n*\n1\n700\n0\n0\n0\n", "[ 700 : 5279 ]"},
      {{"precedent", "30000"}, "29989\n", "2\n=-30000\n0\n0\n", "[ 3245 : 29989 ]"},
      {{"rang", "29989"}, "3245\n", "2\n=-29989\n0\n0\n", "[ 3245 : 29989 ]"},
      {{"compter", "1", "10^7"}, "664579\n", "3\n1\n10000000\n1\n0\n", "Il y a  664579  nombres"},
      {{"lister", "20000", "20050"},
       "20011\n20021\n20023\n20029\n20047\n",
       "3\n20000\n20050\n0\n0\n",
       " 20011 ,  20021 ,  20023 ,  20029 ,  20047 , "},
      {{"lister", "9990", "10010", "--rangs"},
       "1230 10007\n1231 10009\n",
       "2\n=-10010\n0\n0\n",
       ""},
      {{"ecarts", "1", "40000", "2"}, runs_reference(1, 40000, 2, 2), "2\n=-40000\n0\n0\n", ""},
      {{"decoupages", "1000000007"},
       splits_reference("1000000007"),
       "4\n1\n1000000007\n0\n0\n0\n",
       "Effectif des concanetations differentes possibles = 1 "},
      {{"concatenations", "1", "2000"},
       concatenations_reference(1, 2000, false),
       "4\n2\n1\n2000\n1\n0\n0\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    ScopedTempDir by_command;
    ScopedTempDir by_menus;
    for (const ScopedTempDir* dir : {&by_command, &by_menus}) {
      dir->write("liste1.txt", start.liste);
      dir->write("NN1.txt", start.header);
    }
    const Answer unlisted = command(by_command, c.arguments);
    EXPECT_EQ(unlisted.status, 0);
    EXPECT_EQ(unlisted.out, c.answer);
    EXPECT_EQ(files_of(by_command), start);
    std::vector<std::string> extending = c.arguments;
    extending.insert(extending.begin(), "--etendre");
    const Answer answer = command(by_command, extending);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.out, c.answer);
    live::Run menus({.directory = by_menus.path(), .input = c.input});
    EXPECT_EQ(menus.finish(kPatience).status, 1);
    EXPECT_NE(menus.out().find(c.in_menus), std::string::npos) << menus.out().substr(0, 4000);
    EXPECT_EQ(files_of(by_command), files_of(by_menus));
  }
}

std::vector<std::string> entries(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

const std::string kHelp = "Aide : premiers --help\n";

std::string number_refused(const std::string& word, const std::string& text,
                           const std::string& expected) {
  return "premiers : " + word + " : argument \"" + text + "\" refuse : " + expected +
         " (en chiffres, ou en expression avec + - * ^ et la notation 1e12) est attendu.\n" + kHelp;
}

// The refusal of a number past the expressions' size bound.
std::string bound_refused(const std::string& word, const std::string& shown) {
  return "premiers : " + word + " : argument " + shown +
         " refuse : un nombre de son calcul atteint 2^4194304 (2^22 bits, environ 1262612 "
         "chiffres), la limite des nombres ecrits en argument ; ecrivez un nombre plus petit.\n" +
         kHelp;
}

// Wrong arguments are refused before any list file is opened or created:
// one sentence that names what is wrong, and status 64.
TEST(CommandRefusals, WrongArgumentsEndWithStatus64BeforeAnyFile) {
  const std::string machine = "un entier de 1 a 9223372036854775807";
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"premier"},
       "premiers : la commande premier s'ecrit : premiers premier K (0 argument donne).\n" + kHelp},
      {{"premier", "1", "2"},
       "premiers : la commande premier s'ecrit : premiers premier K (2 arguments donnes).\n" +
           kHelp},
      {{"ecarts", "1", "2", "3", "4", "5"},
       "premiers : la commande ecarts s'ecrit : premiers ecarts A B G [M] (5 arguments "
       "donnes).\n" +
           kHelp},
      {{"premier", "0"}, number_refused("premier", "0", machine)},
      {{"premier", "abc"}, number_refused("premier", "abc", machine)},
      {{"premier", "2^63"}, number_refused("premier", "2^63", machine)},
      {{"premier", "9223372036854775808"},
       number_refused("premier", "9223372036854775808", machine)},
      {{"premier", "-5"}, number_refused("premier", "-5", machine)},
      {{"rang", "1.5"}, number_refused("rang", "1.5", machine)},
      {{"precedent", "1"},
       number_refused("precedent", "1", "un entier de 2 a 9223372036854775807")},
      {{"suivant", "10-20"}, number_refused("suivant", "10-20", machine)},
      {{"compter", "5", "1"},
       "premiers : compter : les bornes \"5\" et \"1\" sont dans l'ordre decroissant : la plus "
       "petite vient d'abord.\n" +
           kHelp},
      {{"compter", "x", "0"}, number_refused("compter", "x", machine)},  // the first is named
      {{"lister", "1", "9^9^9"}, bound_refused("lister", "\"9^9^9\"")},
      // A long argument is shown cut, with its length.
      {{"premier", std::string(100000, '9')},
       "premiers : premier : argument \"" + std::string(40, '9') +
           "...\" (100000 caracteres) refuse : " + machine +
           " (en chiffres, ou en expression avec + - * ^ et la notation 1e12) est attendu.\n" +
           kHelp},
      {{"estpremier", std::string(60, 'x')},
       "premiers : estpremier : argument \"" + std::string(40, 'x') +
           "...\" (60 caracteres) refuse : un entier d'au moins 0 (en chiffres, ou en expression "
           "avec + - * ^ et la notation 1e12) est attendu.\n" +
           kHelp},
      {{"ecarts", "1", "10", "0"}, number_refused("ecarts", "0", machine)},
      {{"ecarts", "1", "10", "2", "1"},
       number_refused("ecarts", "1", "un entier de 2 a 9223372036854775807")},
      {{"lister", "1", "5", "--premiers"},
       "premiers : l'option --premiers ne va qu'avec la commande concatenations.\n" + kHelp},
      {{"compter", "1", "5", "--rangs"},
       "premiers : l'option --rangs ne va qu'avec la commande lister.\n" + kHelp},
      {{"estpremier", "2^4194304"}, bound_refused("estpremier", "\"2^4194304\"")},
      {{"decoupages", "0"}, number_refused("decoupages", "0", "un entier d'au moins 1")},
      {{"concatenations", "20", "10"},
       "premiers : concatenations : les bornes \"20\" et \"10\" sont dans l'ordre decroissant : "
       "la plus petite vient d'abord.\n" +
           kHelp},
      {{"verifier", "x"}, "premiers : la commande verifier ne prend pas d'argument.\n" + kHelp},
      {{"-C"}, "premiers : repertoire manquant apres -C.\n"},
      {{"-C", "a", "-C", "b", "premier", "1"}, "premiers : option en trop \"-C\".\n"},
      {{"--help", "premier", "1"}, "premiers : argument inattendu \"premier\".\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    ScopedTempDir dir;
    const Answer answer = command(dir, c.arguments);
    EXPECT_EQ(answer.out, "");
    if (c.err.ends_with(kHelp)) {
      EXPECT_EQ(answer.err, c.err);
    } else {  // a refusal of an option: the usage follows
      EXPECT_TRUE(answer.err.starts_with(c.err + "Usage : premiers")) << answer.err;
    }
    EXPECT_EQ(answer.status, 64);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
  }
}

// -C takes the list files of another directory; a directory that cannot be
// entered ends the program before anything is created.
TEST(CommandDirectory, TheListOfTheDirectoryGiven) {
  ScopedTempDir here;
  ScopedTempDir there;
  there.write("liste1.txt", list_up_to(100).liste);
  there.write("NN1.txt", list_up_to(100).header);
  const Answer answer = command(here, {"-C", there.path().string(), "premier", "100"});
  EXPECT_EQ(answer.out, "541\n");
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(entries(here.path()), std::vector<std::string>{});
  EXPECT_EQ(files_of(there), list_up_to(100));
  const Answer grown = command(here, {"-C", there.path().string(), "--etendre", "premier", "100"});
  EXPECT_EQ(grown.out, "541\n");
  EXPECT_EQ(grown.status, 0);
  EXPECT_EQ(entries(here.path()), std::vector<std::string>{});
  EXPECT_EQ(files_of(there), list_up_to(541));

  // The menus too.
  live::Run menus({.directory = here.path(),
                   .arguments = {"-C", there.path().string()},
                   .input = "2\n=200\n0\n0\n"});
  EXPECT_EQ(menus.finish(kPatience).status, 1);
  EXPECT_EQ(entries(here.path()), std::vector<std::string>{});
  EXPECT_EQ(files_of(there), list_up_to(1223));

  for (const std::string& wrong : {std::string("missing"), std::string("liste1.txt")}) {
    SCOPED_TRACE(wrong);
    const Answer refused = command(there, {"-C", wrong, "premier", "1"});
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "Le repertoire \"" + wrong + "\" de -C n'est pas accessible (" +
                  (wrong == "missing" ? "il n'existe pas" : "ce n'est pas un repertoire") +
                  ") : le programme s'arrete sans rien calculer.\n");
    EXPECT_EQ(refused.status, 2);
  }
  EXPECT_EQ(files_of(there), list_up_to(1223));
}

// An answer that cannot be written is a failure, never a silent success;
// a reader that has gone ends the command quietly, as SIGPIPE ends others;
// the list is saved either way.
TEST(CommandOutput, LostAnswersAreFailuresAndAGoneReaderEndsQuietly) {
  {
    ScopedTempDir dir;
    live::Run run({.directory = dir.path(),
                   .arguments = {"premier", "10"},
                   .closed_streams = {STDOUT_FILENO}});
    const live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(run.err(),
              "La sortie standard est fermee : la reponse ne pourrait pas etre ecrite, le "
              "programme s'arrete sans rien calculer.\n");
    EXPECT_EQ(ending.status, 2);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
  }
  {
    ScopedTempDir dir;
    live::Run run({.directory = dir.path(),
                   .arguments = {"--etendre", "premier", "100000"},
                   .command_prefix = {"sh", "-c", "exec \"$0\" \"$@\" > /dev/full"}});
    const live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(run.err(),
              "La reponse n'a pas pu etre ecrite sur la sortie standard (le disque est plein) ; "
              "les nombres premiers calcules restent dans la liste.\n");
    EXPECT_EQ(ending.status, 2);
    EXPECT_EQ(files_of(dir), list_up_to(1299709));
  }
  {
    ScopedTempDir dir;
    live::Run run({.directory = dir.path(), .arguments = {"--etendre", "lister", "1", "1e12"}});
    ASSERT_TRUE(run.wait_until([&] { return run.out().size() > 100000; }, kPatience));
    run.close_output();
    const live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(ending.status, 128 + SIGPIPE);
    EXPECT_EQ(run.err(), "");
    EXPECT_TRUE(list_check::consistent(dir));
    EXPECT_TRUE(list_check::quiet_restart(dir));
  }
}

// A signal ends a command with 128 + its number, the primes appended so far
// saved and counted.
TEST(CommandSignals, ASignalEndsTheCommandWithTheListSaved) {
  for (int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    ScopedTempDir dir;
    live::Run run({.directory = dir.path(),
                   .arguments = {"--etendre", "premier", "300000000"},
                   .output_discarded = true});
    ASSERT_TRUE(run.wait_until([&] { return list_check::list_size(dir) > 2000000; }, kPatience));
    run.send(signal_number);
    const live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(ending.status, 128 + signal_number);
    EXPECT_TRUE(list_check::consistent(dir));
    EXPECT_TRUE(list_check::quiet_restart(dir));
  }
}

// A command and the menus on one list at once: each waits for the other's
// lock, both answers are right, and the list holds consecutive primes.
TEST(CommandBesideTheMenus, BothAnswerOnOneList) {
  ScopedTempDir dir;
  live::Run menus(
      {.directory = dir.path(), .input = "2\n=2000000\n0\n0\n", .output_discarded = true});
  ASSERT_TRUE(menus.wait_until([&] { return list_check::list_size(dir) > 1000000; }, kPatience));
  const Answer answer = command(dir, {"--etendre", "premier", "2500000"});
  EXPECT_EQ(answer.out, nth(2500000) + "\n");
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(menus.finish(kPatience).status, 1);
  int64_t count = 0;
  EXPECT_TRUE(list_check::consistent(dir, &count));
  EXPECT_EQ(count, 2500000);
  EXPECT_EQ(command(dir, {"rang", nth(2000000)}).out, "2000000\n");
}

// The edges where the question meets the list's last prime, 29 here: the
// answer is read from the list, which does not grow.
TEST(CommandsAtTheListsEnd, TheLastPrimeAnswersWithoutGrowth) {
  ScopedTempDir dir;
  dir.write("liste1.txt", list_up_to(29).liste);
  dir.write("NN1.txt", list_up_to(29).header);
  expect_answers(dir, {
                          {{"lister", "20", "29", "--rangs"}, "9 23\n10 29\n", 0},
                          {{"lister", "29", "29", "--rangs"}, "10 29\n", 0},
                          {{"precedent", "29"}, "29\n", 0},
                          {{"suivant", "29"}, "29\n", 0},
                          {{"rang", "29"}, "10\n", 0},
                          {{"ecarts", "1", "29", "6"}, "23 29\n", 0},
                      });
  EXPECT_EQ(files_of(dir), list_up_to(29));
}

// The ceiling of --plafond holds the list back at the last prime below it,
// and says nothing when the list's own end is further.
TEST(CommandsAtTheListsEnd, TheCeilingHoldsTheFactorisationsGrowth) {
  {
    ScopedTempDir dir;  // 9797 = 97 * 101: the walk would end at 101
    EXPECT_EQ(command(dir, {"--plafond", "100", "--etendre", "facteurs", "9797"}).out,
              "9797: 97 101\n");
    EXPECT_EQ(files_of(dir), list_up_to(97));
  }
  {
    ScopedTempDir dir;  // the list past the ceiling already holds the walk's end
    dir.write("liste1.txt", list_up_to(1009).liste);
    dir.write("NN1.txt", list_up_to(1009).header);
    live::Run run({.directory = dir.path(),
                   .arguments = {"--plafond", "100", "--etendre", "facteurs", "1018081"},
                   .all_on_terminal = true});
    EXPECT_EQ(run.finish(kPatience).status, 0);
    EXPECT_NE(run.out().find("1018081: 1009 1009"), std::string::npos) << run.out();
    EXPECT_EQ(run.out().find("plafond"), std::string::npos) << run.out();
    EXPECT_EQ(files_of(dir), list_up_to(1009));
  }
}

// Answers and refusals keep their order when both streams go to one place,
// and an answer leaves as soon as its line is read, before the input ends.
TEST(CommandOutput, FactorsFromStandardInputAnswerEachLineInTurn) {
  {
    ScopedTempDir dir;
    live::Run run({.directory = dir.path(),
                   .arguments = {"facteurs"},
                   .input = "12\nabc\n13\n",
                   .command_prefix = {"sh", "-c", "exec \"$0\" \"$@\" 2>&1"}});
    EXPECT_EQ(run.finish(kPatience).status, 64);
    EXPECT_EQ(run.out(),
              "12: 2 2 3\n"
              "premiers : facteurs : argument \"abc\" refuse : un entier d'au moins 1 (en "
              "chiffres, ou en expression avec + - * ^ et la notation 1e12) est attendu.\n"
              "13: 13\n");
  }
  {
    ScopedTempDir dir;
    live::Run run({.directory = dir.path(),
                   .arguments = {"facteurs"},
                   .input = "360\n",
                   .input_stays_open = true});
    ASSERT_TRUE(run.wait_for_out("360: 2 2 2 3 3 5\n", kPatience)) << run.out();
    run.type("1001\n");
    ASSERT_TRUE(run.wait_for_out("360: 2 2 2 3 3 5\n1001: 7 11 13\n", kPatience)) << run.out();
    EXPECT_EQ(run.finish(kPatience).status, 0);
  }
}

// A short answer to a reader that has already gone ends the command as
// SIGPIPE would, quietly, and not as a failed write.
TEST(CommandOutput, AReaderGoneBeforeAShortAnswerEndsItQuietly) {
  ScopedTempDir dir;
  live::Run run({.directory = dir.path(),
                 .arguments = {"--etendre", "premier", "5"},
                 .command_prefix = {
                     "bash", "-c", "{ sleep 0.3; \"$0\" \"$@\"; } | true; exit ${PIPESTATUS[0]}"}});
  const live::Ending ending = run.finish(kPatience);
  EXPECT_EQ(ending.status, 128 + SIGPIPE);
  EXPECT_EQ(run.err(), "");
  EXPECT_TRUE(list_check::consistent(dir));
}

// --- Beyond the list, and without writing -----------------------------------

// The primes of [lo, hi] by primesieve.
std::vector<int64_t> primesieve_primes(const std::string& lo, const std::string& hi) {
  std::vector<int64_t> primes;
  for (const std::string& line : split_lines(shell("primesieve " + lo + " " + hi + " -p"))) {
    primes.push_back(std::stoll(line));
  }
  return primes;
}

std::string lines_of(const std::vector<int64_t>& numbers) {
  std::string text;
  for (int64_t n : numbers) text += num(n) + "\n";
  return text;
}

// The peers' answers: primecount's n-th prime and count, primesieve's
// primes next to a value, coreutils' factor.
std::string peer_nth(const std::string& rank) { return shell("primecount --nth-prime " + rank); }
std::string peer_pi(const std::string& x) { return shell("primecount " + x); }
std::string peer_next(int64_t x) {
  return num(primesieve_primes(num(x), num(x + 2000)).front()) + "\n";
}
std::string peer_previous(int64_t x) {
  return num(primesieve_primes(num(x - 2000), num(x)).back()) + "\n";
}
std::string peer_ranked(int64_t lo, int64_t hi) {
  int64_t rank = lo > 1 ? std::stoll(peer_pi(num(lo - 1))) : 0;
  std::string text;
  for (int64_t p : primesieve_primes(num(lo), num(hi))) text += num(++rank) + " " + num(p) + "\n";
  return text;
}
PeerCase factored(const std::string& n) { return {{"facteurs", n}, shell("factor " + n), 0}; }
PeerCase primality(const std::string& n) {
  const bool prime = shell("factor " + n) == n + ": " + n + "\n";
  return {{"estpremier", n}, prime ? "oui\n" : "non\n", prime ? 0 : 1};
}

const std::string kNotPrime = " n'est pas un nombre premier : il n'a pas de rang.\n";

constexpr int64_t kTen12 = 1000000000000;
constexpr int64_t kTen18 = 1000000000000000000;
constexpr int64_t kLargest = INT64_MAX;            // 2^63 - 1
constexpr int64_t kLargestPrime = INT64_MAX - 24;  // the largest prime below 2^63

// Each command beyond the list against its peer, near 0, at 10^12, 10^18
// and 2^63 - 1, in an empty directory and beside a list of 1000 primes:
// the directory is left exactly as it was, nothing created, nothing
// written. rang reaches no further than 10^14 here: the count by formula at
// 10^18 takes minutes on one core.
TEST(CommandsWithoutGrowth, AnswerBeyondTheListAndLeaveTheDirectoryAsItWas) {
  const std::vector<PeerCase> cases = {
      {{"premier", "1"}, "2\n", 0},
      {{"premier", "1001"}, peer_nth("1001"), 0},
      {{"premier", "1e9"}, peer_nth("1e9"), 0},
      {{"premier", "1e12"}, peer_nth("1e12"), 0},
      {{"premier", "1e18"}, "", 3},  // its prime is past 2^63 - 1
      {{"premier", "2^63-1"}, "", 3},
      {{"rang", "7927"}, "1001\n", 0},
      {{"rang", "7921"}, "", 1},  // 89^2
      {{"rang", "1000000000039"}, peer_pi("1000000000039"), 0},
      {{"rang", "1000000000037"}, "", 1},
      {{"rang", "100000000000031"}, peer_pi("100000000000031"), 0},
      {{"rang", "10^18"}, "", 1},
      {{"rang", "2^63-1"}, "", 1},
      {{"suivant", "1"}, "2\n", 0},
      {{"suivant", "7920"}, "7927\n", 0},
      {{"suivant", "10^12"}, peer_next(kTen12), 0},
      {{"suivant", "10^18"}, peer_next(kTen18), 0},
      {{"suivant", "2^63-25"}, num(kLargestPrime) + "\n", 0},
      {{"suivant", "2^63-24"}, "", 3},
      {{"suivant", "2^63-1"}, "", 3},
      {{"precedent", "2"}, "2\n", 0},
      {{"precedent", "7926"}, "7919\n", 0},
      {{"precedent", "10^12"}, peer_previous(kTen12), 0},
      {{"precedent", "10^18"}, peer_previous(kTen18), 0},
      {{"precedent", "2^63-1"}, peer_previous(kLargest), 0},
      {{"lister", "1", "30", "--rangs"}, peer_ranked(1, 30), 0},
      {{"lister", "7900", "8000", "--rangs"}, peer_ranked(7900, 8000), 0},
      {{"lister", "10^12", "10^12+300", "--rangs"}, peer_ranked(kTen12, kTen12 + 300), 0},
      {{"lister", "10^18", "10^18+1000"},
       lines_of(primesieve_primes("1e18", "1000000000000001000")),
       0},
      {{"lister", "2^63-1000", "2^63-1"},
       lines_of(primesieve_primes(num(kLargest - 999), num(kLargest))),
       0},
      {{"compter", "1", "1e9"}, "50847534\n", 0},
      {{"compter", "10^18", "10^18+10^7"},
       num(primesieve_command::count(kTen18, kTen18 + 10000000)) + "\n",
       0},
      {{"compter", "2^63-10^7", "2^63-1"},
       num(primesieve_command::count(kLargest - 9999999, kLargest)) + "\n",
       0},
      {{"ecarts", "1", "8000", "2"}, runs_reference(1, 8000, 2, 2), 0},
      {{"ecarts", "10^12", "10^12+10^5", "6", "3"},
       runs_of(primesieve_primes("1e12", "1000000100000"), 6, 3),
       0},
      {{"ecarts", "10^18", "10^18+10^5", "2"},
       runs_of(primesieve_primes("1e18", "1000000000000100000"), 2, 2),
       0},
      {{"ecarts", "2^63-10^5", "2^63-1", "6"},
       runs_of(primesieve_primes(num(kLargest - 99999), num(kLargest)), 6, 2),
       0},
      factored("1"),
      factored("1000000000000"),
      factored("999999999989"),
      factored("1000000000000000000"),
      factored("1000000000000000003"),
      factored("9223372036854775807"),
      factored("18446744073709551617"),
      factored("618970019642690137449562111"),
      primality("0"),
      primality("2"),
      primality("1000000000039"),
      primality("1000000000000000003"),
      primality("9223372036854775783"),
      primality("9223372036854775807"),
      primality("618970019642690137449562111"),
      {{"estpremier", "2^127-1"}, "oui\n", 0},
      {{"decoupages", "2357"}, splits_reference("2357"), 0},
      {{"concatenations", "10^12", "10^12+300", "--premiers"},
       concatenations_reference(kTen12, kTen12 + 300, true),
       0},
  };
  for (const bool with_list : {false, true}) {
    SCOPED_TRACE(with_list ? "beside a list of 1000 primes" : "in an empty directory");
    ScopedTempDir dir;
    if (with_list) {
      dir.write("liste1.txt", list_up_to(7919).liste);
      dir.write("NN1.txt", list_up_to(7919).header);
    }
    for (const PeerCase& c : cases) {
      expect_answer_leaving_all(dir, c);
    }
  }
  ScopedTempDir dir;
  for (const auto& [arguments, sentence] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"premier", "1e18"},
            "Le nombre premier de rang 1000000000000000000 depasse 2^63 - 1, la limite de ce "
            "programme : il n'est pas calcule.\n"},
           {{"suivant", "2^63-1"},
            "Le plus petit nombre premier superieur ou egal a 9223372036854775807 depasse 2^63 "
            "- 1, la limite de ce programme : il n'est pas calcule.\n"},
           {{"rang", "10^18"}, num(kTen18) + kNotPrime}}) {
    EXPECT_EQ(command(dir, arguments).err, sentence);
  }
}

// Within the list the answer is read there, the files untouched, without
// waiting for another program's lock; a list in another layout than the
// program's is not read, and the answer comes without it.
TEST(CommandsWithoutGrowth, TheListAnswersWhereItHoldsTheAnswer) {
  ScopedTempDir dir;
  const ListText list = list_up_to(7919);
  dir.write("liste1.txt", list.liste);
  dir.write("NN1.txt", list.header);
  const auto before = snapshot(dir);
  EXPECT_EQ(command(dir, {"premier", "1000"}).out, "7919\n");
  EXPECT_EQ(command(dir, {"rang", "7919"}).out, "1000\n");
  EXPECT_EQ(command(dir, {"lister", "7900", "7919", "--rangs"}).out,
            "998 7901\n999 7907\n1000 7919\n");
  EXPECT_EQ(snapshot(dir), before);
  // Read without the lock: another program holding it makes no command wait.
  {
    const int held = ::open(dir.file("liste1.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(command(dir, {"premier", "999"}).out, "7907\n");
    EXPECT_EQ(command(dir, {"suivant", "7908"}).out, "7919\n");
    EXPECT_EQ(command(dir, {"premier", "1001"}).out, "7927\n");
    ::close(held);
  }
  // A list in another layout is not read; the answer comes without it.
  ScopedTempDir other;
  other.write("liste1.txt", "2  3  5  7  ");
  other.write("NN1.txt", "4 7");
  const auto other_before = snapshot(other);
  EXPECT_EQ(command(other, {"premier", "3"}).out, "5\n");
  EXPECT_EQ(command(other, {"suivant", "6"}).out, "7\n");
  EXPECT_EQ(command(other, {"lister", "1", "12", "--rangs"}).out, "1 2\n2 3\n3 5\n4 7\n5 11\n");
  EXPECT_EQ(snapshot(other), other_before);
}

// A query checks what it reads from the number before it: a wrong prime
// there (3511 in place of 3571, the 500th) misleads no answer after it and
// is left as it is, unread; the same wrong prime where a query reads it is
// caught and healed, and the answer is right.
TEST(CommandsWithoutGrowth, AWrongPrimeBeforeTheRankReadMisleadsNoAnswer) {
  const ListText list = list_up_to(7919);
  std::string planted = list.liste;
  planted.replace(planted.find(" 3571 "), 6, " 3511 ");
  const struct {
    std::vector<std::string> arguments;
    std::string out;
    bool healed;
  } cases[] = {
      {{"premier", "501"}, "3581\n", false}, {{"precedent", "3582"}, "3581\n", false},
      {{"rang", "3581"}, "501\n", false},    {{"premier", "500"}, "3571\n", true},
      {{"rang", "3571"}, "500\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    ScopedTempDir dir;
    dir.write("liste1.txt", planted);
    dir.write("NN1.txt", list.header);
    EXPECT_EQ(command(dir, c.arguments).out, c.out);
    EXPECT_EQ(dir.read("liste1.txt"), c.healed ? list.liste : planted);
    EXPECT_EQ(dir.read("NN1.txt"), list.header);
  }
}

// --etendre grows the list as the menus do, placed before the command or
// among its arguments, the ceiling included; alone, it is refused.
TEST(CommandsWithoutGrowth, ExtendGrowsTheListAsTheMenusDo) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--etendre", "premier", "1000"},
        std::vector<std::string>{"premier", "--etendre", "1000"},
        std::vector<std::string>{"premier", "1000", "--etendre"}}) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    ScopedTempDir dir;
    EXPECT_EQ(command(dir, arguments).out, "7919\n");
    EXPECT_EQ(files_of(dir), list_up_to(7919));
  }
  {
    ScopedTempDir dir;  // 9797 = 97 * 101: the walk would end at 101
    EXPECT_EQ(command(dir, {"--plafond", "100", "facteurs", "9797", "--etendre"}).out,
              "9797: 97 101\n");
    EXPECT_EQ(files_of(dir), list_up_to(97));
  }
  ScopedTempDir dir;
  const Answer alone = command(dir, {"--etendre"});
  EXPECT_TRUE(alone.err.starts_with(
      "premiers : l'option --etendre ne va qu'avec une commande.\nUsage : premiers"))
      << alone.err;
  EXPECT_EQ(alone.status, 64);
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
}

// Runs the program as a user without privileges when the tests run as root,
// who may write anywhere: a directory closed to writing then is.
std::vector<std::string> unprivileged() {
  if (::geteuid() != 0) return {};
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

// In a directory closed to writing, a command answers what needs no
// writing, from the list or beyond it; with --etendre it stops, and says
// that the list cannot be written.
TEST(CommandsWithoutGrowth, ADirectoryClosedToWritingStillAnswers) {
  const std::vector<PeerCase> cases = {
      {{"premier", "500"}, "3571\n", 0},          // in the list
      {{"premier", "10^6"}, peer_nth("1e6"), 0},  // beyond it
      {{"suivant", "10^12"}, peer_next(kTen12), 0},
      {{"lister", "7900", "8000", "--rangs"}, peer_ranked(7900, 8000), 0},
      {{"compter", "10^12", "10^12+10^8"},
       num(primesieve_command::count(kTen12, kTen12 + 100000000)) + "\n",
       0},
      {{"lister", "10^11", "10^11+10^3"}, lines_of(primesieve_primes("1e11", "100000001000")), 0},
      factored("618970019642690137449562111"),  // 2^89 - 1
      {{"estpremier", "2^89-1"}, "oui\n", 0},
  };
  for (const bool with_list : {true, false}) {
    SCOPED_TRACE(with_list ? "beside a list" : "without a list");
    ScopedTempDir dir;
    if (with_list) {
      dir.write("liste1.txt", list_up_to(7919).liste);
      dir.write("NN1.txt", list_up_to(7919).header);
      ::chmod(dir.file("liste1.txt").c_str(), 0444);
      ::chmod(dir.file("NN1.txt").c_str(), 0444);
    }
    ::chmod(dir.path().c_str(), 0555);
    const auto before = snapshot(dir);
    for (const PeerCase& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.arguments));
      live::Run run(
          {.directory = dir.path(), .arguments = c.arguments, .command_prefix = unprivileged()});
      EXPECT_EQ(run.finish(kPatience).status, c.status) << run.err();
      EXPECT_EQ(run.out(), c.expected);
      EXPECT_EQ(run.err(), "");
    }
    live::Run extending({.directory = dir.path(),
                         .arguments = {"--etendre", "premier", "10^6"},
                         .command_prefix = unprivileged()});
    EXPECT_EQ(extending.finish(kPatience).status, 2);
    EXPECT_EQ(extending.out(), "");
    EXPECT_NE(extending.err(), "");
    EXPECT_EQ(snapshot(dir), before);
    ::chmod(dir.path().c_str(), 0700);
  }
}

// One number refused refuses only itself, as with coreutils' factor: the
// others are answered in turn, the refusal named on standard error where it
// comes, and the status is 64 once all are answered.
TEST(CommandsWithoutGrowth, ARefusedNumberRefusesOnlyItself) {
  const std::string abc_refused =
      "premiers : facteurs : argument \"abc\" refuse : un entier d'au moins 1 (en chiffres, "
      "ou en expression avec + - * ^ et la notation 1e12) est attendu.\n";
  ScopedTempDir dir;
  const Answer answer = command(dir, {"facteurs", "12", "abc", "15"});
  EXPECT_EQ(answer.out, "12: 2 2 3\n15: 3 5\n");
  EXPECT_EQ(answer.err, abc_refused);
  EXPECT_EQ(answer.status, 64);
  const Answer zero = command(dir, {"facteurs", "0"});
  EXPECT_EQ(zero.out, "");
  EXPECT_EQ(zero.err,
            "premiers : facteurs : argument \"0\" refuse : un entier d'au moins 1 (en chiffres, "
            "ou en expression avec + - * ^ et la notation 1e12) est attendu.\n");
  EXPECT_EQ(zero.status, 64);
  live::Run together({.directory = dir.path(),
                      .arguments = {"facteurs", "12", "abc", "15"},
                      .command_prefix = {"sh", "-c", "exec \"$0\" \"$@\" 2>&1"}});
  EXPECT_EQ(together.finish(kPatience).status, 64);
  EXPECT_EQ(together.out(), "12: 2 2 3\n" + abc_refused + "15: 3 5\n");
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
}

// coreutils' own cases for factor (its tests/factor/factor.pl), through
// facteurs: the same answers on standard output, and a refusal where factor
// refuses. Numbers take blanks around them and a "+" before them.
TEST(CommandsWithoutGrowth, CoreutilsFactorCases) {
  const std::vector<std::vector<std::string>> cases = {
      {"9"},
      {"7"},
      {"  +7"},
      {"4294967291"},
      {"4294967292"},
      {"4294967293"},
      {"4294966201"},
      {"4294966339"},
      {"4294966631"},
      {"4294966457"},
      {"4294966759"},
      {"4294966573"},
      {"4294967101"},
      {"4294966519"},
      {"4294966561"},
      {"4294966901"},
      {"4294966513"},
      {"4294967297"},
      {"65520"},
      {"a", "4"},
      {"465658903"},
      {"2242724851"},
      {"6635692801"},
      {"17709149503"},
      {"17754345703"},
      {"20889169003"},
      {"104966221087"},
      {"355235840523"},
      {"2152302898747"},
      {"3474749660383"},
      {"114059301025943"},
      {"1120648576818041"},
      {"18446744073709551617"},
      {"158909489063877810457"},
      {"222087527029934481871"},
      {"12847291069740315094892340035"},
      {"340282366920938463463374607431768211456"},
      {"+170141183460469231731687303715884105728"},
      {"115792089237316195423570985008687907853269984665640564039457584007913129639936"},
  };
  ScopedTempDir dir;
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    std::string line = "factor";
    for (const std::string& a : arguments) line += " '" + a + "'";
    int factor_status = 0;
    const std::string expected = [&] {
      std::string text;
      FILE* pipe = ::popen((line + " 2>/dev/null").c_str(), "r");
      char buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
      factor_status = WEXITSTATUS(::pclose(pipe));
      return text;
    }();
    std::vector<std::string> ours = {"facteurs"};
    ours.insert(ours.end(), arguments.begin(), arguments.end());
    const Answer answer = command(dir, ours);
    EXPECT_EQ(answer.out, expected);
    EXPECT_EQ(answer.status, factor_status == 0 ? 0 : 64);
    EXPECT_EQ(answer.err.empty(), factor_status == 0) << answer.err;
  }
  // Blanks after the number too, as on a line of standard input.
  EXPECT_EQ(command(dir, {"facteurs", " 12 ", "\t+13\n"}).out, "12: 2 2 3\n13: 13\n");
  EXPECT_EQ(command(dir, {"premier", " +5 "}).out, "11\n");
  EXPECT_EQ(command(dir, {"facteurs", "+ 7", "++7"}).status, 64);
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
}

}  // namespace
