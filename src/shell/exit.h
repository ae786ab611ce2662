// Every way the program ends goes through here, so that the list's pending
// appends reach the file and its header agrees with it whatever the cause.
#pragma once

#include <string_view>

// Exit statuses, documented in the README.
enum ExitStatus {
  kExitQuit = 1,       // the user chose [0] or the input ended
  kExitFiles = 2,      // a list file is damaged or cannot be read or written
  kExitLimit = 3,      // a prime beyond 2^63 - 1 would be needed
};

// Flushes the console, saves the list's appends with a header that counts
// them, and ends the process.
[[noreturn]] void quit_program(int status);

// Writes `sentence` (French, no accents) and a line feed on standard error,
// then ends like quit_program.
[[noreturn]] void fatal(int status, std::string_view sentence);
