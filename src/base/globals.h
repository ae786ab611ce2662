// Program-wide values shared by the menus and operations.
//
// Glossary (the short French names are the program's own):
//   np       number of listed primes, which is also the rank of the last one
//   Npremnp  the last listed prime
//   controle the one routine that prompts, reads and validates every input line
//   suivant  the extension step that appends the prime following the last
//            one listed (its caller's, not necessarily Npremnp)
//   rank     position of a prime in liste1.txt, 2 having rank 1
// Everything else is local to the operation that uses it.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <string>

// Number of primes in liste1.txt, as the header NN1.txt says.
extern int64_t np;
// The last prime of liste1.txt (rank np).
extern int64_t Npremnp;

// Number accepted by controle modes 4, 7 and 11.
extern int64_t valeur;
// Big number accepted by controle mode 9.
extern NTL::ZZ valeur0;
// Menu or yes/no choice accepted by controle modes 1, 6, 8 and 10.
extern int valeur2;

// The last line read by controle, without its line end.
extern std::string entree;

// 1 while controle modes 4, 9 and 11 must refuse the value 0.
extern int xn;
// 1 when the line controle mode 7 accepted began with "="; cleared at every
// call.
extern int un;
// 1 when controle mode 7 received "*"; cleared at every call.
extern int voir;
