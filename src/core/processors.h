// How many processors this process may run on: the growth's second thread,
// the far sieve's threads and the factorisation library's threads follow it.
#pragma once

// The processors of this process's affinity mask, at least 1.
int usable_processors();
