// decomp, choice [1] of the main menu: factorisation of positive integers of
// any size into prime powers, one number after another until the user stops.
#pragma once

// Asks for N, prints its decomposition (or that it is prime), keeps the list
// header in step with the primes the factorisation appended, and asks whether
// to go on. Returns 1 when the user answers 0.
int decomp();
