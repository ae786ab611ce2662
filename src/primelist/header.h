// The list header NN1.txt: the number of listed primes and the last one,
// written "count last" with one blank and no line end.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct Header {
  int64_t count = 0;  // number of primes in liste1.txt (rank of the last one)
  int64_t last = 0;   // the last prime of liste1.txt
  bool operator==(const Header&) const = default;
};

inline constexpr const char* kListPath = "liste1.txt";
inline constexpr const char* kHeaderPath = "NN1.txt";

// Parses "count last": two positive decimal integers below 2^63 separated by
// white space, with nothing but white space around them.
std::optional<Header> parse_header(std::string_view text);

// Reads NN1.txt; nullopt when it is missing, empty or unreadable.
std::optional<Header> read_header();

// Rewrites NN1.txt atomically (a temporary file beside it renamed over it).
// Returns false when the write failed; NN1.txt is then left as it was.
bool write_header(Header header);
