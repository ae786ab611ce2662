// The safe points where long computations act on an interruption: every step
// of a walk, also over primes already listed and kept in memory, and every
// division in the loop that divides a huge power of one prime out. Each case
// runs in a child process, since an interruption, once taken, stays; so do
// the checks of what the safe points act upon.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/program_end.h"
#include "core/signals.h"
#include "factor/trial_division.h"
#include "primelist/list_file.h"
#include "primelist/unit.h"
#include "primelist/walk.h"
#include "primes_reference.h"
#include "temp_dir.h"

namespace {

// The primes up to 10^5 are listed; they stay in the reader's memory once read.
class InterruptionPointsDeathTest : public ::testing::Test {
 protected:
  InterruptionPointsDeathTest() {
    const std::string liste = list_text_up_to(100000);
    const std::string numbers = liste.substr(0, liste.size() - 1);
    listed_ = std::count(liste.begin(), liste.end(), ' ');
    write_file(dir_.path() / "liste1.txt", liste);
    write_file(dir_.path() / "NN1.txt",
               std::to_string(listed_) + " " + numbers.substr(numbers.rfind(' ') + 1));
  }
  ScopedTempDir dir_;
  int64_t listed_ = 0;  // the number of listed primes
};

// Walks five ranks, takes an interruption, and walks on through the
// `listed` primes; leaves with the status of the program's end, or 0 when
// the walk reached the end of the list.
[[noreturn]] void walk_on_after_interruption(const ScopedTempDir& dir, int64_t listed) {
  try {
    ListFile list(ListFile::Mode::read_append, dir.store());
    Unit unit(list);
    Walk walk(list, unit.header());
    for (int i = 0; i < 5; ++i) walk.next();
    signals::raise(SIGTERM);
    while (walk.rank() < listed) walk.next();
  } catch (const ProgramEnd& end) {
    std::_Exit(end.status);
  }
  std::_Exit(0);
}

TEST_F(InterruptionPointsDeathTest, AWalkOverListedPrimesStopsAtItsNextStep) {
  EXPECT_EXIT(walk_on_after_interruption(dir_, listed_), ::testing::ExitedWithCode(128 + SIGTERM),
              "");
}

// Factorises 2^(2^20), whose 2^20 divisions by 2 take seconds, with the
// program's handlers and a SIGPROF after 0.1 s of processor time, by then in
// the loop of divisions. Leaves with the status of the program's end when it
// came while more than 64 bits remained (the loop had not run to its end),
// 1 when it came later, 0 when the factorisation ended.
[[noreturn]] void factorise_huge_power_interrupted(const ScopedTempDir& dir) {
  NTL::ZZ rest = NTL::power2_ZZ(1 << 20);
  try {
    ListFile list(ListFile::Mode::read_append, dir.store());
    Unit unit(list);
    Walk walk(list, unit.header());
    TerminalModes modes;
    signals::SafePoints points(modes);
    signals::install(points);
    itimerval timer = {{0, 0}, {0, 100000}};
    setitimer(ITIMER_PROF, &timer, nullptr);
    trial_division(rest, walk);
  } catch (const ProgramEnd& end) {
    std::_Exit(NTL::NumBits(rest) > 64 ? end.status : 1);
  }
  std::_Exit(0);
}

TEST_F(InterruptionPointsDeathTest, DividingOutAHugePowerStopsBeforeItsEnd) {
  EXPECT_EXIT(factorise_huge_power_interrupted(dir_), ::testing::ExitedWithCode(128 + SIGPROF), "");
}

// Throws at the next safe point what waits there; true when it threw `Thrown`.
template <class Thrown>
bool poll_throws() {
  try {
    signals::poll();
  } catch (const Thrown&) {
    return true;
  }
  return false;
}

// The safe points act upon the SafePoints installed, and on nothing once it
// has ended: a failed write to standard output is thrown at the next one,
// then forgotten with its SafePoints; a fresh one lets Ctrl-C cancel while a
// Cancellable says so, and end the program after. Leaves with the number of
// the first step that went wrong, 0 when none did.
[[noreturn]] void safe_points_act_on_the_one_installed() {
  TerminalModes modes;
  {
    signals::SafePoints points(modes);
    signals::install(points);
    signals::output_lost(EIO);
    if (!poll_throws<signals::OutputLost>()) std::_Exit(1);
  }
  signals::output_lost(EIO);
  if (poll_throws<signals::OutputLost>()) std::_Exit(2);
  signals::SafePoints fresh(modes);
  signals::install(fresh);
  {
    signals::Cancellable cancellable(true);
    signals::raise(SIGINT);
    if (!poll_throws<signals::Cancelled>()) std::_Exit(3);
  }
  signals::raise(SIGINT);
  try {
    signals::poll();
  } catch (const ProgramEnd& end) {
    std::_Exit(end.status == 128 + SIGINT ? 0 : 4);
  }
  std::_Exit(5);
}

TEST(SafePointsDeathTest, ActOnTheOneInstalledAndForgetItOnceEnded) {
  EXPECT_EXIT(safe_points_act_on_the_one_installed(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
