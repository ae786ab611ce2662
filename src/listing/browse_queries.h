// The five queries of affiche over the recorded primes: `recorded` gives
// their count (the rank of the last one) and the last prime, the limits that
// every rank and bound asked for must respect. Each query asks its numbers,
// goes to the first prime it shows (by offset in a list of canonical layout)
// and prints as it reads on; none keeps a table of primes.
#pragma once

#include "primelist/header.h"
#include "ui/console.h"

class ListFile;

// [1] The prime of a rank from 1 to the count.
void show_by_rank(console::Console& console, ListFile& list, Header recorded);
// [2] The largest prime not above a bound from 2 to the last prime.
void show_largest_below(console::Console& console, ListFile& list, Header recorded);
// [3] Every prime whose rank lies between two ranks.
void show_rank_range(console::Console& console, ListFile& list, Header recorded);
// [4] Every prime between two values.
void show_value_range(console::Console& console, ListFile& list, Header recorded);
// [5] Between two values, the runs of consecutive primes whose successive
// differences all equal a chosen difference, when at least a chosen number
// of primes long (difference 2 and length 2: the twin primes).
void show_runs(console::Console& console, ListFile& list, Header recorded);
