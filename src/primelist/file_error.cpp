// The French clauses and sentences for failed operations on the list files.
#include "primelist/file_error.h"

#include <cerrno>

#include "core/program_end.h"

namespace {

// What the user can do when `what` cannot be written.
std::string write_advice(int error, const std::string& what) {
  if (error == ENOSPC || error == EDQUOT) {
    return "liberez de la place sur le disque, puis relancez le programme";
  }
  if (error == EFBIG) {
    return "relevez la limite de taille des fichiers (ulimit -f), puis relancez le programme";
  }
  return "rendez " + what + " accessible en ecriture, puis relancez le programme";
}

// What the user can do when the system, not the file, stopped a read; empty
// for the other failures.
std::string system_advice(int error) {
  if (error == EMFILE || error == ENFILE) {
    return "fermez d'autres programmes ou augmentez la limite de fichiers ouverts (ulimit -n), "
           "puis relancez le programme";
  }
  if (error == EIO) return "verifiez le disque, puis relancez le programme";
  if (error == ENOMEM) return "liberez de la memoire, puis relancez le programme";
  return {};
}

// What the user can do about a header that cannot be written.
std::string header_advice(int error) {
  if (error == EISDIR) {
    return "remplacez le repertoire NN1.txt par un fichier vide de ce nom, que le programme "
           "refera a partir de la liste";
  }
  return write_advice(error, "NN1.txt ou le repertoire courant");
}

}  // namespace

const char* file_error_reason(int error) {
  switch (error) {
    case EFBIG: return "la taille permise pour un fichier est atteinte";
    case ENOSPC: return "le disque est plein";
    case EDQUOT: return "le quota de disque est atteint";
    case EACCES:
    case EPERM: return "acces refuse";
    case EROFS: return "le systeme de fichiers est en lecture seule";
    case EISDIR: return "c'est un repertoire";
    case ELOOP: return "c'est un lien symbolique";
    case EIO: return "erreur d'entree-sortie du disque";
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    case ENOMEM: return "memoire insuffisante";
    default: return "erreur du systeme de fichiers";
  }
}

std::string list_unopenable(int error, bool for_writing) {
  std::string advice = system_advice(error);
  if (advice.empty()) {
    advice = for_writing ? write_advice(error, "liste1.txt")
                         : "rendez liste1.txt accessible en lecture, puis relancez le programme";
  }
  return std::string("Impossible d'ouvrir le fichier liste1.txt ") +
         (for_writing ? "en lecture et en ecriture (" : "en lecture (") + file_error_reason(error) +
         ") : rien n'a ete modifie ; " + advice + ".";
}

std::string header_unwritable(int error) {
  return std::string("Impossible d'ecrire le fichier NN1.txt (") + file_error_reason(error) +
         ") : rien n'a ete ajoute a liste1.txt ; " + header_advice(error) + ".";
}

std::string primes_left_uncounted(int error) {
  return std::string("NN1.txt n'a pas pu etre mis a jour (") + file_error_reason(error) +
         ") : les nombres premiers ajoutes a liste1.txt y restent et seront comptes au "
         "prochain demarrage.";
}

std::string list_unrepairable(int error) {
  return std::string("Impossible de reparer le fichier liste1.txt (") + file_error_reason(error) +
         ") : " + write_advice(error, "liste1.txt") + ", et la reparation reprendra.";
}

void read_failed(const char* file, int error) {
  std::string advice = system_advice(error);
  if (advice.empty()) {
    advice = "verifiez le disque et les droits du fichier, puis relancez le programme";
  }
  // What was appended before the failure is saved and counted on the way
  // out: the list loses nothing.
  end_program(
      kExitFiles,
      std::string("Erreur de lecture du fichier ") + file + " (" + file_error_reason(error) +
          ") : le calcul s'arrete, la liste garde tous ses nombres premiers ; " + advice + ".");
}
