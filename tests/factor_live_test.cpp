// [1] on the real binary, beyond what trial division could reach: the
// ceiling set on the command line, the line a person at a terminal reads
// when it held the list back, and Ctrl-C or a signal while the library
// searches the factors of a 70-digit number, whose child process never
// outlives the wait. The command facteurs factorises in its own process,
// which a signal ends at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "expected_texts.h"
#include "list_check.h"
#include "live_run.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;
using namespace texts;

// Far shorter than the factorisation, which takes tens of seconds.
constexpr milliseconds kPromptly{5000};

// 36742265933785077725731820266087597 x 44876411424595144308018585817427627.
const std::string kSeventyDigits =
    "1648861042716425640045956776699697684287757146019111792488737989842319";

const std::string kCeilingLine =
    "\nLa liste s'arrete au plafond de 1000 : la division par essais l'aurait prolongee jusqu'au "
    "premier nombre premier superieur ou egal a 31623.\n";  // isqrt(1000000007) + 1

// The processes whose current directory is `dir`: the program and its child.
int processes_in(const ScopedTempDir& dir) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path() / "cwd", error) == dir.path()) ++count;
  }
  return count;
}

// No process is left in `dir` within kPromptly.
testing::AssertionResult none_left(const ScopedTempDir& dir) {
  const auto deadline = std::chrono::steady_clock::now() + kPromptly;
  while (std::chrono::steady_clock::now() < deadline) {
    if (processes_in(dir) == 0) return testing::AssertionSuccess();
    ::usleep(10000);
  }
  return testing::AssertionFailure() << processes_in(dir) << " process(es) left";
}

TEST(FactorLive, TheCeilingFromTheCommandLineHoldsTheListBack) {
  for (const char* option : {"--plafond=1000", "--plafond"}) {
    SCOPED_TRACE(option);
    ScopedTempDir dir;
    std::vector<std::string> arguments{option};
    if (std::string(option) == "--plafond") arguments.push_back("1000");
    live::Run run(
        {.directory = dir.path(), .arguments = arguments, .input = "1\n1000000007\n0\n0\n"});
    live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(run.out(), main_menu() + kDecompTitle +
                             factorisation("1000000007  est un nombre premier. ") + main_menu());
    // Nobody at a terminal: nothing said.
    EXPECT_EQ(run.err(), "");
    EXPECT_EQ(dir.read("NN1.txt"), "168 997");
  }
}

TEST(FactorLive, APersonAtTheTerminalIsToldWhereTheCeilingStoppedTheList) {
  ScopedTempDir dir;
  live::Run run(
      {.directory = dir.path(), .arguments = {"--plafond", "1000"}, .all_on_terminal = true});
  // What the terminal shows next, and the line then typed there.
  const std::pair<std::string, std::string> steps[] = {
      {main_menu(), "1\n"},
      {kDecompTitle + kNumberPrompt, "1000000007\n"},
      {" \n \n \t 1000000007  est un nombre premier. " + kCeilingLine + kAgainPrompt, "0\n"},
      {main_menu(), "0\n"},
  };
  std::string shown;
  for (const auto& [next, typed] : steps) {
    shown += next;
    ASSERT_TRUE(run.wait_for_out(shown, kPatience)) << run.out();
    run.type(typed);
  }
  EXPECT_EQ(run.finish(kPatience).status, 1);
  EXPECT_EQ(run.out(), shown);
  EXPECT_EQ(dir.read("NN1.txt"), "168 997");
}

// Waits until the factorisation runs in its child.
testing::AssertionResult searching(live::Run& run, const ScopedTempDir& dir) {
  if (!run.wait_for_out(kDecompTitle + kNumberPrompt, kPatience)) {
    return testing::AssertionFailure() << "no prompt: " << run.out();
  }
  run.type(kSeventyDigits + "\n");
  if (!run.wait_until([&] { return processes_in(dir) >= 2; }, kPatience)) {
    return testing::AssertionFailure() << "no child";
  }
  return testing::AssertionSuccess();
}

TEST(FactorLive, CtrlCAtATerminalCancelsTheSearchAndKillsItsChild) {
  ScopedTempDir dir;
  live::Run run({.directory = dir.path(), .all_on_terminal = true});
  ASSERT_TRUE(run.wait_for_out(main_menu(), kPatience));
  run.type("1\n");
  ASSERT_TRUE(searching(run, dir));
  // After a quiet second the progress line says what is being done.
  ASSERT_TRUE(run.wait_until(
      [&] {
        return run.out().find(
                   "  Calcul en cours : recherche des facteurs premiers d'un nombre de "
                   "70 chiffres depuis ") != std::string::npos;
      },
      kPatience))
      << run.out();
  run.send(SIGINT);
  ASSERT_TRUE(run.wait_until([&] { return run.out().ends_with(main_menu()); }, kPromptly))
      << run.out();
  EXPECT_EQ(processes_in(dir), 1);  // the program alone
  EXPECT_NE(run.out().find("Calcul interrompu : la liste compte 2 nombres premiers"),
            std::string::npos);
  run.type("0\n");
  EXPECT_EQ(run.finish(kPatience).status, 1);
  EXPECT_TRUE(none_left(dir));
  EXPECT_TRUE(list_check::quiet_restart(dir));
}

// 2^89 - 1 under a ceiling of 3 10^9: the growth has a known end, the last
// prime below the ceiling, which the progress line shows with how far it
// has got (a few seconds of growth: the line comes after a quiet second).
TEST(FactorLive, TheProgressLineShowsTheGrowthTowardsTheWalksEnd) {
  ScopedTempDir dir;
  live::Run run(
      {.directory = dir.path(), .arguments = {"--plafond", "3000000000"}, .all_on_terminal = true});
  ASSERT_TRUE(run.wait_for_out(main_menu(), kPatience));
  run.type("1\n");
  ASSERT_TRUE(run.wait_for_out(main_menu() + kDecompTitle + kNumberPrompt, kPatience));
  run.type("618970019642690137449562111\n");
  ASSERT_TRUE(run.wait_until(
      [&] {
        return run.out().find("  Calcul en cours : extension de la liste jusqu'a 2999999929 : ") !=
               std::string::npos;
      },
      kPatience))
      << run.out();
  run.send(SIGINT);
  ASSERT_TRUE(run.wait_until([&] { return run.out().ends_with(main_menu()); }, kPatience));
  run.type("0\n");
  EXPECT_EQ(run.finish(kPatience).status, 1);
  // Saved and counted: the next start has nothing to repair (a check of
  // every number would take longer than the test).
  EXPECT_TRUE(list_check::quiet_restart(dir));
}

// Once a factorisation is over, the progress line of a later growth tells
// that growth's own goal, not the factors sought nor a growth's old end.
TEST(FactorLive, AfterAFactorisationTheProgressLineIsTheGrowthsOwn) {
  ScopedTempDir dir;
  live::Run run({.directory = dir.path(), .all_on_terminal = true});
  // What the terminal shows next, and the line then typed there: 35 grows
  // the list to 7, a growth with a known end.
  const std::pair<std::string, std::string> steps[] = {
      {main_menu(), "1\n"},
      {kDecompTitle + kNumberPrompt, "35\n"},
      {" \n \n \t 35 =  (5) X (7)" + kAgainPrompt, "0\n"},
      {main_menu(), "2\n"},
      {banner(4, 7) + ask(4, 7), "=200000000\n"},
  };
  std::string shown;
  for (const auto& [next, typed] : steps) {
    shown += next;
    ASSERT_TRUE(run.wait_for_out(shown, kPatience)) << run.out();
    run.type(typed);
  }
  ASSERT_TRUE(run.wait_until(
      [&] {
        return run.out().find("extension de la liste au rang 200000000 : ") != std::string::npos;
      },
      kPatience))
      << run.out();
  EXPECT_EQ(run.out().find("recherche des facteurs"), std::string::npos);
  EXPECT_EQ(run.out().find("extension de la liste jusqu'a"), std::string::npos);
  run.send(SIGTERM);
  EXPECT_EQ(run.finish(kPatience).status, 128 + SIGTERM);
}

TEST(FactorLive, ASignalFromAPipeEndsTheProgramAndItsChild) {
  for (int signal_number : {SIGINT, SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signal_number);
    ScopedTempDir dir;
    live::Run run({.directory = dir.path(), .input = "1\n", .input_stays_open = true});
    ASSERT_TRUE(searching(run, dir));
    run.send(signal_number);
    live::Ending ending = run.finish(kPromptly);
    EXPECT_FALSE(ending.timed_out);
    if (signal_number == SIGKILL) {
      EXPECT_EQ(ending.signal, SIGKILL);
    } else {
      EXPECT_EQ(ending.status, 128 + signal_number);
    }
    // Killed outright, the program leaves its child to the kernel, which
    // ends it with its parent.
    EXPECT_TRUE(none_left(dir));
    EXPECT_TRUE(list_check::consistent(dir));
  }
}

// 314159265358979323846264367 x 2718281828459045235360287557: about a
// second of PARI's search.
const std::string kFiftyFourDigits = "853973422267356706546355191800273794823723677362581419";

// Whether the process `pid` has loaded PARI.
bool pari_loaded(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("libpari") != std::string::npos) return true;
  }
  return false;
}

// Whether a child of the program `program`, in `dir`, has loaded PARI.
bool ready_child(const ScopedTempDir& dir, pid_t program) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path() / "cwd", error) != dir.path()) continue;
    const std::string name = entry.path().filename();
    if (name != std::to_string(program) && pari_loaded(std::stoi(name))) return true;
  }
  return false;
}

// [1] starts its child, which loads PARI, while it asks for N; whatever way
// the program leaves, the waiting child goes with it.
TEST(FactorLive, TheWaitingChildOfTheMenuNeverOutlivesTheProgram) {
  struct WayOut {
    const char* name;
    std::function<void(live::Run&)> leave;
    int status;  // -1: killed by SIGKILL
  };
  const WayOut ways[] = {
      {"a 64-bit number, then 0 and 0", [](live::Run& run) { run.type("97\n0\n0\n"); }, 1},
      {"the end of the input (Ctrl-D)", [](live::Run&) {}, 1},
      {"SIGTERM at the prompt", [](live::Run& run) { run.send(SIGTERM); }, 128 + SIGTERM},
      {"SIGKILL", [](live::Run& run) { run.send(SIGKILL); }, -1},
  };
  for (const WayOut& way : ways) {
    SCOPED_TRACE(way.name);
    ScopedTempDir dir;
    live::Run run({.directory = dir.path(), .input = "1\n", .input_stays_open = true});
    ASSERT_TRUE(run.wait_for_out(kDecompTitle + kNumberPrompt, kPatience)) << run.out();
    ASSERT_TRUE(run.wait_until([&] { return ready_child(dir, run.pid()); }, kPatience));
    way.leave(run);
    const live::Ending ending = run.finish(kPatience);
    if (way.status < 0) {
      EXPECT_EQ(ending.signal, SIGKILL);
    } else {
      EXPECT_EQ(ending.status, way.status);
    }
    EXPECT_TRUE(none_left(dir));
  }
}

TEST(FactorLive, ASignalEndsTheCommandsOwnFactorisationAtOnce) {
  for (int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    ScopedTempDir dir;
    dir.write("liste1.txt", "2 3 5 7 ");
    dir.write("NN1.txt", "4 7");
    live::Run run({.directory = dir.path(), .arguments = {"facteurs", "12", kFiftyFourDigits}});
    ASSERT_TRUE(run.wait_until([&] { return pari_loaded(run.pid()); }, kPatience));
    // The search runs in the program itself: no child.
    EXPECT_EQ(processes_in(dir), 1);
    run.send(signal_number);
    const live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(ending.status, 128 + signal_number);
    // The answer before the search was shown before it began.
    EXPECT_EQ(run.out(), "12: 2 2 3\n");
    EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 7 ");
    EXPECT_EQ(dir.read("NN1.txt"), "4 7");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2)
        << "a file was created";
  }
}

}  // namespace
