// Ending the program is a value: wherever the program must end (the user's
// [0], the end of the input, a damaged file, a limit reached, an interruption
// seen at a safe point), it throws a ProgramEnd that carries the exit status
// and the sentence for standard error. Only main catches it; every list file
// on the way out saves itself as it is destroyed (primelist/list_file.h).
// The list store throws its own ListError instead, which main turns into a
// ProgramEnd.
#pragma once

#include <string>

// Exit statuses, documented in the README.
enum ExitStatus {
  kExitQuit = 1,   // the user chose [0] or the input ended
  kExitFiles = 2,  // a list file is damaged or cannot be read or written
  kExitLimit = 3,  // a prime beyond 2^63 - 1 would be needed
  // An unknown option or an unexpected argument (EX_USAGE of sysexits.h).
  kExitUsage = 64,
};

struct ProgramEnd {
  int status = kExitQuit;
  std::string sentence;  // French, no accents; empty when nothing is to be said
};

// Throws ProgramEnd{status, sentence}.
[[noreturn]] void end_program(int status, std::string sentence = {});
