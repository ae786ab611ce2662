// The sentence of the program's limit.
#include "primelist/limit.h"

#include "core/program_end.h"

void beyond_limit() {
  end_program(kExitLimit,
              "Le nombre premier suivant depasse 2^63 - 1, la limite de ce programme : le calcul "
              "s'arrete ici, la liste est conservee.");
}
