// The sentence of the far sieve's temporary file that failed
// (range/scratch_file.h): what failed, that the list is kept, and what to do.
#pragma once

#include "core/program_end.h"
#include "range/scratch_file.h"

// The end of the program for `failure`: status 2 and its sentence.
ProgramEnd ending_for(const ScratchFailure& failure);
