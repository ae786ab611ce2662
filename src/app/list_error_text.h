// The one place where what went wrong with the list files becomes what the
// user reads: a French sentence without accents that says what happened and
// what to do, and the exit status.
#pragma once

#include <string>

#include "core/program_end.h"
#include "primelist/list_error.h"

// The end of the program for `error`: status 3 for the limit of 2^63 - 1,
// 2 for everything else.
ProgramEnd ending_for(const ListError& error);

// A short French clause for a system error (errno), such as "le disque est
// plein".
const char* errno_clause(int error);

// What the user can do when `what` (a file or a directory, named in
// French) cannot be written for `error`: a clause without its full stop.
std::string write_advice(int error, const std::string& what);
