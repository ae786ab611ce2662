// Sentences about list file operations that failed, in the program's own
// words: the system's text would be English, or accented French, in
// sentences that must be neither. Each says what happened and what to do.
#pragma once

#include <string>

// A short French clause for an errno value ("le disque est plein").
const char* file_error_reason(int error);

// liste1.txt cannot be opened (`error`): for reading and appending when
// `for_writing`, else for reading. Nothing was changed.
std::string list_unopenable(int error, bool for_writing);

// NN1.txt cannot be written (`error`), and nothing was added to the list.
std::string header_unwritable(int error);

// NN1.txt could not be rewritten (`error`) after primes were added to the
// list: they stay there and the next start counts them.
std::string primes_left_uncounted(int error);

// A read of `file` failed (`error`, never an end of file): the program ends
// with status 2, saying what failed and what to do. Nothing is advised
// against the list, which a read error says nothing about.
[[noreturn]] void read_failed(const char* file, int error);

// The repair could not change liste1.txt (`error`): what stopped it and what
// to do; the next start repairs again.
std::string list_unrepairable(int error);
