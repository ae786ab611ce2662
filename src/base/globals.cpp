// Storage of the program-wide values declared in globals.h.
#include "base/globals.h"

int64_t np = 0;
int64_t Npremnp = 0;
int64_t valeur = 0;
NTL::ZZ valeur0;
int valeur2 = 0;
std::string entree;
int xn = 0;
int un = 0;
int voir = 0;
