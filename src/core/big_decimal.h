// The decimal text of integers of any size, read from the input and written
// to the console. Both ways take time that grows with the square of the
// length (a number of a million digits takes seconds), so they look for an
// interruption as they go, as every loop whose length the input sets does.
#pragma once

#include <NTL/ZZ.h>

#include <string>
#include <string_view>

// The value of `digits`, which holds decimal digits only (at least one).
NTL::ZZ big_from_decimal(std::string_view digits);

// The decimal digits of n, without leading zeros, after a minus sign when n
// is negative.
std::string big_to_decimal(const NTL::ZZ& n);
