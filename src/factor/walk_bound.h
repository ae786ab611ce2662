// Where trial division's walk over N would end, read off N's factorisation:
// the list can then be grown straight there (primelist/walk_end.h).
#pragma once

#include <NTL/ZZ.h>

#include <vector>

#include "core/factor_library.h"

// The walk of trial division over the N whose prime factors these are
// (increasing) takes its last divisor at the first prime at or above the
// bound returned; 0 for N = 1, which takes no divisor.
//
// With q the largest factor: if q^2 divides N, the walk divides q out last
// and stops there (bound q). Otherwise what remains once the smaller
// factors are divided out is q itself, and the walk stops at the first
// prime above both the previous factor p (1 when none) and isqrt(q).
NTL::ZZ trial_division_bound(const std::vector<BigPrimePower>& factors);
