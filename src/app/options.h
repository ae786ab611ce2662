// The command line: `premiers [OPTIONS] [COMMAND ARGUMENTS...]`. The options
// are --help, --version or --verifier, --plafond N, --etendre and -C DIR: the first two
// are answered, and so is any wrong argument or command, before anything
// opens or creates a list file. Without a command or an action the program
// runs its menus; with --verifier (or the command verifier) it checks the
// whole list; with a command it answers it. After the command's word come
// its arguments, and the options --rangs and --premiers of the commands
// that take them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "command/command.h"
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
  bool verify = false;  // --verifier, or the command verifier
  Settings settings;
  // -C DIR: the directory of the list files, instead of the current one.
  std::optional<std::string> directory;
  // The command to answer instead of running the menus (command/command.h).
  std::optional<CommandRun> command;
  // --etendre: the command grows the list as the menus do; without it, it
  // neither creates the list files nor writes to them.
  bool extend = false;
};

// Reads the arguments argv[1] to argv[argc - 1].
CommandLine read_command_line(int argc, const char* const* argv);
