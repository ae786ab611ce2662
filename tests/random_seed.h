// The seed of a randomized test: the environment variable that replays a run
// when it is set, else a fresh random seed. The test prints it, so that any
// failing run can be replayed.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

inline uint64_t seed_from_environment(const char* name) {
  const char* text = std::getenv(name);
  if (text != nullptr && *text != '\0') return std::stoull(text);
  return (static_cast<uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
}

// A count from the environment (the number of runs, say), or `otherwise`.
inline int64_t count_from_environment(const char* name, int64_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::stoll(text) : otherwise;
}
