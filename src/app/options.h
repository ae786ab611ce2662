// The command line. The program takes no argument but --help, --version or
// --verifier: the first two are answered, and so is any other argument,
// before anything opens or creates a list file. With no argument the program
// runs its menus; with --verifier it checks the whole list.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the command line makes the program do instead of running its menus.
struct OptionAnswer {
  int status = 0;   // exit status: 0, or kExitUsage for a wrong argument
  std::string out;  // text for standard output
  std::string err;  // text for standard error
};

inline constexpr std::string_view kVerifyOption = "--verifier";

// The answer to the arguments argv[1] to argv[argc - 1]; nullopt when there
// are none and the program runs as usual, or when the one argument is
// kVerifyOption.
std::optional<OptionAnswer> answer_options(int argc, const char* const* argv);
