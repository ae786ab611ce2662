// What the command line asks of a command, and what runs it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "primelist/list_store.h"

// What the command line asks of a command.
struct CommandRequest {
  std::string_view word;
  std::vector<std::string_view> arguments;
  bool ranks = false;        // --rangs
  bool primes_only = false;  // --premiers
  int64_t ceiling = 0;       // how far a factorisation or a primality test grows the list
};

// A command whose arguments are read and checked, ready to run once the list
// files are: it returns the exit status, 0 for an answer and 1 for a "no".
using CommandRun = std::function<int(const ListStore& store)>;
