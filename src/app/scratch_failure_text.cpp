// The far sieve keeps its buckets in a temporary file beside the list: a
// full disk or a directory closed to writing stops the count, never the
// list.
#include "app/scratch_failure_text.h"

#include <string>

#include "app/list_error_text.h"

ProgramEnd ending_for(const ScratchFailure& failure) {
  return {kExitFiles,
          std::string("Le fichier temporaire du crible ne peut pas etre cree, ecrit ou lu (") +
              errno_clause(failure.error) + ") : le calcul s'arrete, la liste est conservee ; " +
              write_advice(failure.error, "le repertoire courant") + "."};
}
