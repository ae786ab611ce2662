// The command line. The program takes --help, --version or --verifier, and
// --plafond N before or after them: the first two are answered, and so is
// any wrong argument, before anything opens or creates a list file. Without
// any of them the program runs its menus; with --verifier it checks the
// whole list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "primelist/walk_end.h"

// What the command line makes the program do instead of running its menus.
struct OptionAnswer {
  int status = 0;   // exit status: 0, or kExitUsage for a wrong argument
  std::string out;  // text for standard output
  std::string err;  // text for standard error
};

// What the operations take from the command line.
struct Settings {
  // How far a factorisation or a primality test grows the list.
  int64_t ceiling = kDefaultCeiling;
};

struct CommandLine {
  // The answer, when the command line is answered instead of run.
  std::optional<OptionAnswer> answer;
  bool verify = false;  // --verifier
  Settings settings;
};

// Reads the arguments argv[1] to argv[argc - 1].
CommandLine read_command_line(int argc, const char* const* argv);
