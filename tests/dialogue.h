// Dialogue tests: run the real premiers binary (PREMIERS_BIN) in a fresh
// temporary directory, with the list files seeded as a test wants, standard
// input piped in and LC_ALL=C, and collect everything it leaves behind. Also
// the texts the main menu is expected to print, built from its quoted strings.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dialogue {

// The two list files as start-up creates them.
inline constexpr const char* kInitialList = "2 3 ";
inline constexpr const char* kInitialHeader = "2 3";

// One run of the program.
struct Dialogue {
  std::string input{};                  // standard input, then end of input
  std::optional<std::string> liste{};   // liste1.txt before the run; nullopt: absent
  std::optional<std::string> header{};  // NN1.txt before the run; nullopt: absent
  // Anything else to set up in the run's directory, which is the current
  // directory when it is called (its path is given too).
  std::function<void(const std::string& dir)> prepare{};
  int timeout_seconds = 300;  // the program is killed after that long
};

// What the run left behind.
struct Outcome {
  std::string out;  // standard output, whole
  std::string err;  // standard error, whole
  int status = -1;  // exit status; -1 when a signal ended the program
  int signal = 0;   // the signal that ended it, if any
  bool timed_out = false;
  std::optional<std::string> liste;   // liste1.txt afterwards; nullopt: absent
  std::optional<std::string> header;  // NN1.txt afterwards; nullopt: absent
};

Outcome run(const Dialogue& dialogue);

// The environment the program runs with: the test's own, the locale fixed to C.
std::vector<std::string> program_environment();

// Seeds both files with the primes up to `limit` (at least 3), as the
// program itself writes them: for 5, "2 3 5 " and "3 5".
void seed_list_up_to(Dialogue& dialogue, uint64_t limit);

// --- Expected texts of the main menu ------------------------------------------
std::string menu();           // the eleven strings of the menu
std::string choice_prompt();  // "\n \n \n \t Quel est votre choix ? : "
std::string main_menu();      // menu() + choice_prompt()
std::string explanation();    // the text of [5] with its three line ends

}  // namespace dialogue
