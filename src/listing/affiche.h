// affiche, the browsing sub-menu that premier opens with [*]: five queries
// over the primes already recorded in liste1.txt. It never computes a prime.
#pragma once

// Runs the sub-menu over the np recorded primes (Npremnp the last) until the
// user chooses [0]. Returns 1, which premier ignores.
int affiche();
