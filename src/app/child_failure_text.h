// The sentences of a child process that gave no answer (core/in_child.h):
// what failed, named, and what the user can do. The core reports the
// failure; the app alone speaks and ends the program with status 2.
#pragma once

#include "core/in_child.h"
#include "core/program_end.h"

// The end of the program for `failure`: status 2 and its sentence.
ProgramEnd ending_for(const ChildFailure& failure);
