// What the command line asks of a command, and what runs it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "primelist/list_store.h"
#include "ui/console.h"

// What the command line asks of a command.
struct CommandRequest {
  std::string_view word;
  std::vector<std::string_view> arguments;
  bool ranks = false;        // --rangs
  bool primes_only = false;  // --premiers
  int64_t ceiling = 0;       // how far a factorisation or a primality test grows the list
  bool extend = false;       // --etendre: the list grows as the menus grow it
};

// A command whose arguments are read and checked, ready to run: it returns
// the exit status, 0 for an answer, 1 for a "no", 64 when an argument of
// facteurs was refused and the others answered. With --etendre it runs once
// start-up has made sure the list files exist and agree; without, on the
// directory as it is (list_at_hand.h). It answers on `console`.
using CommandRun = std::function<int(console::Console& console, const ListStore& store)>;
