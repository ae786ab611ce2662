// The fixed texts of premier: its banner, the two command prompts, the line
// that recalls the last prime before each prompt, the listing header and the
// line that answers the commands [=K] and [=-K]. Kept apart from the command
// loop because they are long and change on their own.
#pragma once

#include <cstdint>

#include "ui/console.h"

// The banner printed once when premier starts, for a list of `count` primes
// whose last is `last`.
void print_banner(console::Writer& out, int64_t count, int64_t last);

// The prompt for a command; `browse_offered` adds [*] to it.
const char* command_prompt(bool browse_offered);

// " \n \n \t  Dernier nombre calcule  :    [ count : last ] .", printed before
// the prompt when the list holds more than 2 and 3.
void print_last_computed(console::Writer& out, int64_t count, int64_t last);

// What precedes the primes listed by [K], [-K] and [0]: with the initial list
// of 2 and 3 (count 2), those two primes are listed first.
void print_listing_header(console::Writer& out, int64_t count);

// " \n \n \t rank eme nombre premier : " and the entry of the prime.
void print_ranked_answer(console::Writer& out, int64_t rank, int64_t prime);
