// What a person at a terminal reads before a long growth of the list: how
// much it will grow, for about how long, and that Ctrl-C stops it with
// nothing lost. The store estimates (primelist/growth_cost.h); the app
// decides whether it is worth a line.
#pragma once

#include <cstdint>
#include <string>

// Whether a growth of `bytes` bytes lasting about `seconds` is told before
// it starts: more than a few seconds, or more than 100 MB.
bool growth_worth_telling(int64_t bytes, double seconds);

// "La liste va grandir d'environ 2.2 Go (environ 37 s) : ...", without its
// line end.
std::string growth_notice(int64_t bytes, double seconds);
