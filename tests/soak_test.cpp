// Soak test: three programs share one directory, run random dialogues through
// all five main-menu choices and get SIGKILL, SIGINT, SIGHUP or SIGTERM at
// random moments, round after round, because interruptions and races must
// never lose a counted prime nor leave files a next start cannot trust.
// PREMIERS_SOAK_SECONDS sets the duration (20 s), PREMIERS_SOAK_SEED the seed.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expected_texts.h"
#include "list_check.h"
#include "live_run.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;
using std::chrono::steady_clock;
using Random = std::mt19937_64;

constexpr int64_t kDefaultSeconds = 20;
// After the pump has seen every program close its outputs.
constexpr milliseconds kPromptly{5000};
// A directory whose list has reached this many primes is left for a fresh
// one, so that the checks after each round (a sieve up to the last prime)
// stay short.
constexpr int64_t kListCeiling = 1500000;
// The most primes the commands of one program may add in one round.
constexpr int64_t kProgramGrowth = 150000;
// Far above any list the soak builds (about 2 million primes, 18 MB), so that
// a program gone astray cannot fill the disk: it meets a write failure
// (status 2), which the test reports.
constexpr int64_t kFileSizeLimit = int64_t{256} << 20;

int64_t pick(Random& random, int64_t low, int64_t high) {
  return std::uniform_int_distribution<int64_t>(low, high)(random);
}

bool chance(Random& random, int percent) { return pick(random, 1, 100) <= percent; }

// `prefix` and `value` as one input line.
std::string line(const char* prefix, int64_t value) {
  std::string text = prefix;
  text += std::to_string(value);
  text += '\n';
  return text;
}

std::string line(int64_t value) { return line("", value); }

// A random element of a table.
template <typename T, size_t N>
const T& any_of(Random& random, const T (&table)[N]) {
  return table[pick(random, 0, static_cast<int64_t>(N) - 1)];
}

// --- Random dialogues ---------------------------------------------------------
//
// Every line is valid where it is meant to go, or refused there whatever the
// list holds, or (premier commands only) refused once another program has
// passed its target: then premier asks again and reads the next command. So,
// while the program reads its lines as documented, a dialogue never drifts
// into prompts it was not written for.

// The list files as a round finds them; a fresh directory as start-up creates
// them.
struct ListState {
  int64_t count = 2;
  int64_t last = 3;
};

struct Session {
  Random& random;
  ListState list;
  int64_t growth;  // primes its commands may still add to the list
};

using Part = std::string (*)(Session&);

// One to `most` parts drawn from `parts`.
template <size_t N>
std::string some_of(Session& s, int64_t most, const Part (&parts)[N]) {
  std::string input;
  for (int64_t left = pick(s.random, 1, most); left > 0; --left) {
    input += any_of(s.random, parts)(s);
  }
  return input;
}

// Two ordered numbers of [low, high], at most `width` apart.
std::pair<int64_t, int64_t> ordered(Random& random, int64_t low, int64_t high, int64_t width) {
  int64_t first = pick(random, low, high);
  return {first, pick(random, first, std::min(high, first + width))};
}

const char* display(Random& random, bool count_only) {
  if (chance(random, 10)) return count_only ? "2\n1\n" : "2\n0\n";  // 2 is refused
  return count_only ? "1\n" : "0\n";
}

// decimal *= factor, for a factor below 10^6.
void multiply(std::string& decimal, int64_t factor) {
  int64_t carry = 0;
  for (auto digit = decimal.rbegin(); digit != decimal.rend(); ++digit) {
    int64_t value = (*digit - '0') * factor + carry;
    *digit = static_cast<char>('0' + value % 10);
    carry = value / 10;
  }
  for (; carry > 0; carry /= 10) {
    decimal.insert(decimal.begin(), static_cast<char>('0' + carry % 10));
  }
}

// Up to 10^12, whose walk lists at most the primes up to 10^6; or a product
// of up to forty numbers below 1000, of any size but found by short walks.
std::string number_to_factorise(Random& random) {
  if (chance(random, 60)) return std::to_string(pick(random, 1, 1000000000000));
  std::string product = "1";
  for (int64_t factors = pick(random, 1, 40); factors > 0; --factors) {
    multiply(product, pick(random, 2, 999));
  }
  return product;
}

// [1]: one to three numbers, now and then a refused 0 or a sign first.
std::string factorisation(Session& s) {
  std::string input = "1\n";
  for (int64_t left = pick(s.random, 1, 3); left > 0; --left) {
    if (chance(s.random, 10)) input += "0\n";
    input += chance(s.random, 10) ? "+" : "";
    input += number_to_factorise(s.random) + "\n";
    input += left > 1 ? "1\n" : "0\n";
  }
  return input;
}

// Takes from the session's growth what one command adds: at least one prime.
int64_t take_growth(Session& s) {
  int64_t primes = pick(s.random, 1, std::max<int64_t>(1, s.growth));
  s.growth = std::max<int64_t>(0, s.growth - primes);
  return primes;
}

// A bound about `primes` primes (rather fewer) beyond the last listed one.
int64_t bound_after(const ListState& list, int64_t primes) {
  double log_last = std::log(static_cast<double>(std::max<int64_t>(list.last, 16)));
  return list.last + static_cast<int64_t>(static_cast<double>(primes) * log_last * 1.1) + 1;
}

std::string next_primes(Session& s) {
  return line(chance(s.random, 10) ? "+" : "", take_growth(s));
}
std::string prime_of_rank(Session& s) { return line("=", s.list.count + take_growth(s)); }
std::string primes_up_to(Session& s) { return line("-", bound_after(s.list, take_growth(s))); }
std::string largest_below(Session& s) { return line("=-", bound_after(s.list, take_growth(s))); }
// A rank or bound below the list, a target beyond 2^63 - 1, no command. Not
// a lone "=": the reader keeps its "=" for the line it finally accepts, which
// would make the next command a rank to reach.
std::string refused_command(Session& s) {
  static const char* const kRefused[] = {"=1\n", "-2\n", "9223372036854775807\n", "x\n", "\n"};
  return any_of(s.random, kRefused);
}

// Browse queries, within the count and last prime the round started with
// (the list only grows, so they stay within what the sub-menu shows).
std::string rank_query(Session& s) { return line("1\n", pick(s.random, 1, s.list.count)); }
std::string bound_query(Session& s) { return line("2\n", pick(s.random, 2, s.list.last)); }
std::string rank_range_query(Session& s) {
  auto [low, high] = ordered(s.random, 1, s.list.count, 2000);
  return line("3\n", low) + line(high);
}
std::string value_range_query(Session& s) {
  auto [low, high] = ordered(s.random, 1, s.list.last, 30000);
  return line("4\n", low) + line(high);
}
std::string runs_query(Session& s) {
  auto [low, high] = ordered(s.random, 1, s.list.last, 300000);
  int64_t difference = chance(s.random, 10) ? 1 : 2 * pick(s.random, 1, 6);
  return line("5\n", low) + line(high) + line(difference) + line(pick(s.random, 2, 4));
}
std::string refused_query(Session&) { return "7\n"; }

// [*] with one to three queries; premier refuses it on a list of 2 and 3.
std::string browse(Session& s) {
  static constexpr Part kQueries[] = {rank_query,        bound_query, rank_range_query,
                                      value_range_query, runs_query,  refused_query};
  if (s.list.count <= 2) return next_primes(s);
  return "*\n" + some_of(s, 3, kQueries) + "0\n";
}

// [2]: one to four commands, then [0] or [=0].
std::string listing(Session& s) {
  static constexpr Part kCommands[] = {next_primes,   prime_of_rank, primes_up_to,
                                       largest_below, browse,        refused_command};
  return "2\n" + some_of(s, 4, kCommands) + (chance(s.random, 50) ? "0\n" : "=0\n");
}

// [3]: bounds up to 2 * 10^7, at most 10^6 apart when counted and 10^5 when
// shown; now and then reversed bounds first, which are both asked again.
std::string range(Session& s) {
  const bool count_only = chance(s.random, 50);
  auto [low, high] = ordered(s.random, 1, 20000000, count_only ? 1000000 : 100000);
  std::string input = "3\n";
  if (low < high && chance(s.random, 10)) input += line(high) + line(low);
  return input + line(low) + line(high) + display(s.random, count_only);
}

// Concatenations [1]: one or two numbers of up to ten digits.
std::string splits_of_numbers(Session& s) {
  std::string input = "1\n";
  for (int64_t left = pick(s.random, 1, 2); left > 0; --left) {
    input += line(pick(s.random, 1, 9999999999)) + (left > 1 ? "1\n" : "0\n");
  }
  return input;
}

// Concatenations [2] or [3]: up to 20000 numbers below 10^7.
std::string split_search(Session& s) {
  const bool count_only = chance(s.random, 50);
  auto [low, high] = ordered(s.random, 1, 10000000, 20000);
  return line(chance(s.random, 50) ? "2\n" : "3\n", low) + line(high) +
         display(s.random, count_only);
}

// [4]: one or two searches, now and then the refused choice 4, then [0].
std::string concatenations(Session& s) {
  std::string input = "4\n";
  for (int64_t left = pick(s.random, 1, 2); left > 0; --left) {
    input += chance(s.random, 50) ? splits_of_numbers(s) : split_search(s);
  }
  return input + (chance(s.random, 10) ? "4\n0\n" : "0\n");
}

std::string explanation(Session&) { return "5\n"; }

std::string refused_choice(Session& s) {
  static const char* const kRefused[] = {"6\n", "9\n", "x\n", "\n"};
  return any_of(s.random, kRefused);
}

// One to six main-menu choices; [0] at the end, or the end of the input.
std::string random_dialogue(Session& s, bool quits) {
  static constexpr Part kChoices[] = {factorisation,  listing,     range,
                                      concatenations, explanation, refused_choice};
  std::string input = some_of(s, 6, kChoices);
  return quits ? input + "0\n" : input;
}

// --- Programs and their signals -----------------------------------------------

struct Plan {
  int signal = 0;         // 0: none, the program runs to its end
  milliseconds delay{0};  // after its start (SIGKILL) or its main menu (the others)
  bool input_stays_open = false;
  bool output_discarded = false;
  std::string input;
};

// Only a signalled program may wait at a prompt for ever. Only one that gets
// no catchable signal may throw its output away: the main menu on standard
// output tells that the handlers are in place.
Plan random_plan(Random& random, const ListState& list) {
  static constexpr int kSignals[] = {0, 0, SIGKILL, SIGINT, SIGHUP, SIGTERM};
  static constexpr int64_t kDelayScales[] = {2, 20, 300};  // milliseconds
  Plan plan;
  plan.signal = any_of(random, kSignals);
  plan.delay = milliseconds(pick(random, 0, any_of(random, kDelayScales)));
  plan.input_stays_open = plan.signal != 0 && chance(random, 50);
  plan.output_discarded = (plan.signal == 0 || plan.signal == SIGKILL) && chance(random, 50);
  Session session{random, list, pick(random, 0, kProgramGrowth)};
  plan.input = random_dialogue(session, !plan.input_stays_open && chance(random, 50));
  return plan;
}

struct Program {
  Plan plan;
  std::unique_ptr<live::Run> run;
  std::optional<steady_clock::time_point> ready;  // the delay counts from there
  bool signalled = false;
};

std::vector<Program> start_programs(Random& random, const ScopedTempDir& dir,
                                    const ListState& list) {
  std::vector<Program> programs(3);
  for (Program& program : programs) program.plan = random_plan(random, list);
  for (Program& program : programs) {
    program.run = std::make_unique<live::Run>(
        live::Options{.directory = dir.path(),
                      .input = program.plan.input,
                      .input_stays_open = program.plan.input_stays_open,
                      .output_discarded = program.plan.output_discarded,
                      .file_size_limit = kFileSizeLimit});
    if (program.plan.signal == SIGKILL) program.ready = steady_clock::now();
  }
  return programs;
}

// Whether the program's signal is due; notes when its main menu appears.
bool due(Program& program, steady_clock::time_point now) {
  if (program.plan.signal == 0 || program.signalled) return false;
  if (!program.ready && !program.run->out().empty()) program.ready = now;
  return program.ready && now >= *program.ready + program.plan.delay;
}

bool signals_left(const std::vector<Program>& programs) {
  return std::any_of(programs.begin(), programs.end(),
                     [](const Program& p) { return p.plan.signal != 0 && !p.signalled; });
}

// Sends each planned signal at its moment while the outputs of all three are
// collected, so that none is stuck on a full pipe while holding the lock.
void send_signals(std::vector<Program>& programs, const std::vector<live::Run*>& runs) {
  auto any_due = [&] {
    bool found = false;
    for (Program& program : programs) found |= due(program, steady_clock::now());
    return found;
  };
  while (signals_left(programs)) {
    if (!live::pump(runs, any_due, kPatience)) return;  // all ended, or stuck
    for (Program& program : programs) {
      if (!due(program, steady_clock::now())) continue;
      program.run->send(program.plan.signal);
      program.signalled = true;
    }
  }
}

// --- Endings --------------------------------------------------------------------

int signal_sent(const Program& program) { return program.signalled ? program.plan.signal : 0; }

// Quitting ([0] or the end of the input) is right whatever was sent; besides
// it, only the signal sent: 128 + n when caught, the kill itself for SIGKILL.
bool right_ending(const live::Ending& ending, int signal_number) {
  if (ending.timed_out) return false;
  if (ending.status == 1) return true;
  if (signal_number == SIGKILL) return ending.signal == SIGKILL;
  return signal_number != 0 && ending.status == 128 + signal_number;
}

std::string signal_name(int signal_number) {
  switch (signal_number) {
    case 0: return "no signal";
    case SIGKILL: return "SIGKILL";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    case SIGTERM: return "SIGTERM";
    default: return "signal " + std::to_string(signal_number);
  }
}

std::string describe(const Program& program, const live::Ending& ending) {
  std::string sent = signal_name(signal_sent(program));
  if (program.signalled) {
    sent += ' ';
    sent += std::to_string(program.plan.delay.count());
    sent += program.plan.signal == SIGKILL ? " ms after its start" : " ms after its main menu";
  }
  std::string how = ending.timed_out     ? std::string("was still running a minute later")
                    : ending.signal != 0 ? "ended by signal " + std::to_string(ending.signal)
                                         : "ended with status " + std::to_string(ending.status);
  return "A program sent " + sent + " " + how + "\nIts standard error: " + program.run->err() +
         "\nIts input:\n" + program.plan.input;
}

// --- The files after a round -------------------------------------------------------

// NN1.txt as "count last"; nullopt when it is anything else.
std::optional<ListState> parse_header(const std::string& text) {
  ListState header;
  const char* end = text.data() + text.size();
  auto [after_count, count_error] = std::from_chars(text.data(), end, header.count);
  if (count_error != std::errc() || after_count == end || *after_count != ' ') return std::nullopt;
  auto [after_last, last_error] = std::from_chars(after_count + 1, end, header.last);
  if (last_error != std::errc() || after_last != end || header.count < 2) return std::nullopt;
  return header;
}

// The number of rank `rank` in a list text, when it is followed by its blank.
std::optional<std::string> number_at(const std::string& list, int64_t rank) {
  size_t start = 0;
  for (int64_t at = 1; at < rank; ++at) {
    size_t blank = list.find(' ', start);
    if (blank == std::string::npos) return std::nullopt;
    start = blank + 1;
  }
  size_t blank = list.find(' ', start);
  if (blank == std::string::npos) return std::nullopt;
  return list.substr(start, blank - start);
}

// The header counts only primes the list holds whole (more may follow, and a
// cut number, after a kill), and no fewer than a header once counted; it may
// be missing only in a directory no header was ever seen in (`counted` 0).
testing::AssertionResult header_within_list(const ScopedTempDir& dir, int64_t counted,
                                            int64_t* now_counted) {
  std::optional<std::string> text = dir.read("NN1.txt");
  *now_counted = counted;
  if (!text) {
    if (counted == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "NN1.txt is gone after counting " << counted << " primes";
  }
  std::optional<ListState> header = parse_header(*text);
  if (!header) return testing::AssertionFailure() << "NN1.txt holds \"" << *text << "\"";
  if (header->count < counted) {
    return testing::AssertionFailure()
           << "NN1.txt counts " << header->count << " primes after counting " << counted;
  }
  std::optional<std::string> list = dir.read("liste1.txt");
  std::optional<std::string> at_count = list ? number_at(*list, header->count) : std::nullopt;
  if (at_count != std::to_string(header->last)) {
    return testing::AssertionFailure() << "NN1.txt holds \"" << *text << "\" but the list's number "
                                       << "of that rank is " << at_count.value_or("missing");
  }
  *now_counted = header->count;
  return testing::AssertionSuccess();
}

// A start with "0" repairs what a kill left, saying so on standard error (and
// saying nothing when no program was killed); then both files hold
// consecutive primes counted exactly, none of those counted before is lost,
// and a further start finds nothing to do.
testing::AssertionResult repaired(const ScopedTempDir& dir, bool killed, int64_t counted,
                                  ListState* list) {
  live::Run repair({.directory = dir.path(), .input = "0\n"});
  live::Ending ending = repair.finish(kPatience);
  if (ending.status != 1 || repair.out() != texts::main_menu() ||
      (!killed && !repair.err().empty())) {
    return testing::AssertionFailure() << "the start after the round ended with status "
                                       << ending.status << (killed ? "" : " with no program killed")
                                       << ", saying on standard error: " << repair.err();
  }
  std::optional<std::string> header = dir.read("NN1.txt");
  int64_t count = 0;
  testing::AssertionResult sound = list_check::consistent(dir.read("liste1.txt"), header, &count);
  if (!sound) return sound;
  if (count < counted) {
    return testing::AssertionFailure()
           << "the repair left " << count << " of the " << counted << " primes counted";
  }
  *list = *parse_header(*header);
  return list_check::quiet_restart(dir);
}

// Reads the number that `text` starts with into `value`, then `after`, and
// drops both from `text`; false when they are not there.
bool take(std::string_view& text, int64_t& value, std::string_view after) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  if (error != std::errc() || !text.starts_with(after)) return false;
  text.remove_prefix(after.size());
  return true;
}

// The rank and prime of a text that starts with "[ rank : prime ]".
std::optional<std::pair<int64_t, int64_t>> pair_at(std::string_view text) {
  int64_t rank = 0, prime = 0;
  text.remove_prefix(2);
  if (!take(text, rank, " : ") || !take(text, prime, " ]")) return std::nullopt;
  return std::pair{rank, prime};
}

// Every "[ rank : prime ]" of an output (listing entries, banners, browse
// answers) names the prime of that rank in the list.
testing::AssertionResult shown_pairs_listed(const std::string& out,
                                            const std::vector<int64_t>& primes) {
  for (size_t at = out.find("[ "); at != std::string::npos; at = out.find("[ ", at + 1)) {
    std::optional<std::pair<int64_t, int64_t>> pair = pair_at(std::string_view(out).substr(at));
    if (!pair) continue;
    auto [rank, prime] = *pair;
    if (rank < 1 || rank > static_cast<int64_t>(primes.size()) || primes[rank - 1] != prime) {
      return testing::AssertionFailure() << "a program showed [ " << rank << " : " << prime
                                         << " ] for a list of " << primes.size() << " primes";
    }
  }
  return testing::AssertionSuccess();
}

// --- Rounds ----------------------------------------------------------------------------

struct Directory {
  ScopedTempDir dir;    // where the programs of its rounds run
  ListState list;       // as the last repair left it
  int64_t counted = 0;  // the most primes a header counted; 0 before the first
};

struct Tally {
  int64_t rounds = 0, directories = 0, most_listed = 0;
  int64_t quit = 0, caught = 0, killed = 0;

  void add(const live::Ending& ending) {
    if (ending.status == 1) {
      ++quit;
    } else if (ending.status > 128) {
      ++caught;
    } else {
      ++killed;
    }
  }
};

// Reaps the three programs, each of which must have ended rightly (all the
// wrong endings are told together: one program may have held up another);
// keeps the outputs to check against the list: those collected from programs
// that ended by themselves or by a caught signal.
void reap(std::vector<Program>& programs, bool* killed, std::vector<std::string>* outputs,
          Tally& tally) {
  std::string wrong;
  for (Program& program : programs) {
    live::Ending ending = program.run->finish(kPromptly);
    if (!right_ending(ending, signal_sent(program))) wrong += describe(program, ending) + "\n";
    tally.add(ending);
    *killed |= ending.signal == SIGKILL;
    if (ending.signal == 0 && !program.plan.output_discarded) {
      outputs->push_back(program.run->out());
    }
  }
  ASSERT_TRUE(wrong.empty()) << wrong;
}

void play_round(Random& random, Directory& directory, Tally& tally) {
  std::vector<Program> programs = start_programs(random, directory.dir, directory.list);
  std::vector<live::Run*> runs;
  for (Program& program : programs) runs.push_back(program.run.get());
  send_signals(programs, runs);
  live::pump(
      runs, [] { return false; }, kPatience);  // until all have ended
  bool killed = false;
  std::vector<std::string> outputs;
  reap(programs, &killed, &outputs, tally);
  if (testing::Test::HasFatalFailure()) return;
  int64_t counted = 0;
  ASSERT_TRUE(header_within_list(directory.dir, directory.counted, &counted));
  ASSERT_TRUE(repaired(directory.dir, killed, counted, &directory.list));
  directory.counted = directory.list.count;
  const std::vector<int64_t> primes = *list_check::numbers_of(*directory.dir.read("liste1.txt"));
  for (const std::string& out : outputs) ASSERT_TRUE(shown_pairs_listed(out, primes));
}

TEST(Soak, ThreeProgramsUnderRandomSignalsKeepTheListSound) {
  const uint64_t seed = seed_from_environment("PREMIERS_SOAK_SEED");
  const uint64_t seconds = from_environment("PREMIERS_SOAK_SECONDS", kDefaultSeconds);
  SCOPED_TRACE("random seed " + std::to_string(seed) + " (PREMIERS_SOAK_SEED replays it)");
  Random random(seed);
  const auto end = steady_clock::now() + std::chrono::seconds(seconds);
  std::unique_ptr<Directory> directory;
  Tally tally;
  while (tally.rounds == 0 || steady_clock::now() < end) {
    if (!directory || directory->list.count >= kListCeiling) {
      directory.reset();
      directory = std::make_unique<Directory>();
      ++tally.directories;
    }
    SCOPED_TRACE("round " + std::to_string(++tally.rounds));
    play_round(random, *directory, tally);
    if (HasFatalFailure()) return;
    tally.most_listed = std::max(tally.most_listed, directory->list.count);
  }
  std::cout << "Soak: " << tally.rounds << " rounds in " << tally.directories
            << " directories, lists of up to " << tally.most_listed
            << " primes; endings: " << tally.quit << " quit, " << tally.caught
            << " by a caught signal, " << tally.killed << " killed" << std::endl;
}

}  // namespace
