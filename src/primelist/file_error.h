// A read of a list file that failed, as the store reports it.
#pragma once

#include "primelist/list_error.h"

// A read of `file` failed (`error`, never an end of file): throws the
// ListError that says so. Nothing is held against the list, which a read
// error says nothing about.
[[noreturn]] void read_failed(const char* file, int error);
// The system refused to lock liste1.txt for a reason of its own (ENOLCK...).
[[noreturn]] void lock_refused(int error);
