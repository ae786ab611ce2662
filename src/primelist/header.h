// The list header NN1.txt: the number of listed primes and the last one,
// written "count last" with one blank and no line end, and the temporary
// files its rewrite goes through.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "primelist/list_disk.h"

struct Header {
  int64_t count = 0;  // number of primes in liste1.txt (rank of the last one)
  int64_t last = 0;   // the last prime of liste1.txt
  bool operator==(const Header&) const = default;
};

inline constexpr const char* kListPath = "liste1.txt";
inline constexpr const char* kHeaderPath = "NN1.txt";
// Every temporary header starts with this; a unique suffix follows.
inline constexpr std::string_view kTemporaryPrefix = "NN1.txt.tmp";

// Parses "count last": two positive decimal integers below 2^63 separated by
// white space, with nothing but white space around them.
std::optional<Header> parse_header(std::string_view text);

// Reads NN1.txt; nullopt when it is missing, empty or not a header. A read
// that fails (a disk error, too many open files) throws a ListError
// (file_error.h): it says nothing about the files.
std::optional<Header> read_header(const ListDisk& disk);

// Rewrites NN1.txt. Normally atomically: a new temporary file with a unique
// name beside it (never following a link planted there), renamed over it, so
// that a link named NN1.txt is replaced, not followed. When no temporary can
// be made (a full disk, a directory closed to writing), NN1.txt is
// overwritten in place: it is a few bytes in a block it already has.
// Returns 0, or the errno of the failure; NN1.txt then holds what it held.
int write_header(const ListDisk& disk, Header header);

// Whether write_header can succeed, without changing anything: 0, or the
// errno that stops it (EISDIR when NN1.txt is a directory). Checked before a
// unit of work appends its first prime, so that a header it could not write
// never leaves the list ahead of it.
int header_write_check(const ListDisk& disk);

// Removes the temporary headers that a program killed while it wrote one
// left behind. Only safe while holding the list's lock, under which every
// header is written.
void remove_leftover_temporaries(const ListDisk& disk);
