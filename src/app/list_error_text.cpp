// The sentences of the list's faults. The system's own texts would be
// English, or accented French, in sentences that must be neither: each
// errno has a short French clause here.
#include "app/list_error_text.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "core/number_text.h"

const char* errno_clause(int error) {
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

namespace {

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

// Why the system refused a lock.
const char* lock_clause(int error) {
  return error == ENOLCK ? "le systeme n'accepte pas de verrou de plus" : errno_clause(error);
}

// What the user can do about a header that cannot be written.
std::string header_advice(int error) {
  if (error == EISDIR) {
    return "remplacez le repertoire NN1.txt par un fichier vide de ce nom, que le programme "
           "refera a partir de la liste";
  }
  return write_advice(error, "NN1.txt ou le repertoire courant");
}

std::string cannot_open(const ListError& e) {
  std::string advice = system_advice(e.error);
  if (advice.empty()) {
    advice = e.appending ? write_advice(e.error, "liste1.txt")
                         : "rendez liste1.txt accessible en lecture, puis relancez le programme";
  }
  return std::string("Impossible d'ouvrir le fichier liste1.txt ") +
         (e.appending ? "en lecture et en ecriture (" : "en lecture (") + errno_clause(e.error) +
         ") : rien n'a ete modifie ; " + advice + ".";
}

std::string read_failed(const ListError& e) {
  std::string advice = system_advice(e.error);
  if (advice.empty()) {
    advice = "verifiez le disque et les droits du fichier, puis relancez le programme";
  }
  // What was appended before the failure is saved and counted on the way
  // out: the list loses nothing.
  return std::string("Erreur de lecture du fichier ") + e.file + " (" + errno_clause(e.error) +
         ") : le calcul s'arrete, la liste garde tous ses nombres premiers ; " + advice + ".";
}

// Without the lock, nothing may be written: another program could be
// writing at the same time.
std::string lock_refused(const ListError& e) {
  std::string advice = system_advice(e.error);
  if (advice.empty()) {
    advice = e.error == ENOLCK ? "placez la liste sur un disque local, qui accepte les verrous, "
                                 "puis relancez le programme"
                               : "verifiez le systeme de fichiers, puis relancez le programme";
  }
  return std::string("Impossible de verrouiller le fichier liste1.txt (") + lock_clause(e.error) +
         ") : le calcul s'arrete, la liste garde tous ses nombres "
         "premiers ; " +
         advice + ".";
}

std::string header_unwritable(int error) {
  return std::string("Impossible d'ecrire le fichier NN1.txt (") + errno_clause(error) +
         ") : rien n'a ete ajoute a liste1.txt ; " + header_advice(error) + ".";
}

std::string primes_left_uncounted(int error) {
  return std::string("NN1.txt n'a pas pu etre mis a jour (") + errno_clause(error) +
         ") : les nombres premiers ajoutes a liste1.txt y restent et seront comptes au "
         "prochain demarrage.";
}

std::string append_failed(const ListError& e) {
  return std::string("Impossible d'ecrire dans le fichier liste1.txt (") + errno_clause(e.error) +
         (e.header_error == 0 ? ") : les nombres premiers deja ecrits restent comptes dans NN1.txt."
                              : ") ; " + primes_left_uncounted(e.header_error));
}

// A list that the repair cannot mend without risk: `what` it does.
std::string unrepairable(const std::string& what) {
  return "Le fichier liste1.txt " + what +
         " : il ne peut pas etre repare sans risque ; supprimez liste1.txt ou NN1.txt pour "
         "recommencer la liste a partir de 2 et 3, en perdant les nombres premiers deja "
         "calcules.";
}

// Where damage lies, and the prime that should stand there when it is known.
std::string where(const ListError& e) {
  if (e.offset < 0) return {};
  std::string text = " (endommage vers l'octet " + format_number(e.offset);
  if (e.expected > 0)
    text += ", ou devrait se trouver le nombre premier " + format_number(e.expected);
  return text + ")";
}

// Unreadable bytes that no healing can mend: nothing is proven wrong, so
// the list is kept for the user to mend there.
std::string damaged(const ListError& e) {
  return "Le fichier liste1.txt est endommage vers l'octet " + format_number(e.offset) +
         (e.expected > 0 ? ", ou devrait se trouver le nombre premier " + format_number(e.expected)
                         : std::string()) +
         ", et ses nombres n'y sont pas a la place que leur rang leur donne : il ne peut pas y "
         "etre repare sans risque, les deux fichiers restent tels quels ; corrigez liste1.txt a "
         "cet endroit (les nombres premiers consecutifs, separes par des blancs), puis relancez "
         "le programme.";
}

// A healing stopped by a failed write: what it rewrote before stays.
std::string heal_unwritable(const ListError& e) {
  const std::string advice =
      "liberez de la place ou rendez liste1.txt accessible en ecriture, puis relancez le "
      "programme.";
  if (e.rewritten == 0) {
    return std::string("Impossible de reecrire les nombres faux du fichier liste1.txt (") +
           errno_clause(e.error) + ") : aucun n'a ete reecrit, la liste reste telle quelle ; " +
           advice;
  }
  return std::string("La reecriture des nombres faux du fichier liste1.txt s'est arretee (") +
         errno_clause(e.error) + ") au rang " + format_number(e.rank) + " (octet " +
         format_number(e.offset) + ") : " + format_number(e.rewritten) +
         (e.rewritten == 1 ? " nombre avait ete recalcule et reecrit"
                           : " nombres avaient ete recalcules et reecrits") +
         ", la liste est exacte jusque-la ; " + advice;
}

std::string before(const ListError& e) { return " juste avant l'octet " + format_number(e.offset); }

std::string misplaced_number(const ListError& e) {
  return "Le fichier liste1.txt contient " + format_number(e.value) + before(e) +
         ", la ou devrait se trouver le nombre premier de rang " + format_number(e.rank) + ", " +
         format_number(e.expected) +
         " : comme ses nombres ne sont pas separes par un seul blank, il ne peut pas etre "
         "repare a sa place ; supprimez liste1.txt ou NN1.txt pour recommencer la liste a "
         "partir de 2 et 3.";
}

// What a file of type `mode` (st_mode) that is not a regular file is.
const char* special_kind(int64_t mode) {
  if (S_ISFIFO(mode)) return "un tube nomme (FIFO)";
  if (S_ISSOCK(mode)) return "une socket";
  return "un peripherique";
}

// A list file that is not a file: the program never opens it, so as never to
// wait on it.
std::string not_a_file(const ListError& e) {
  const std::string name = e.file;
  return "Le fichier " + name + " est " + special_kind(e.value) +
         ", pas un fichier ordinaire : le programme s'arrete sans l'ouvrir, pour ne pas "
         "attendre ; " +
         (name == "NN1.txt" ? "remplacez-le par un fichier vide de ce nom, que le programme "
                              "refera a partir de la liste, puis relancez le programme."
                            : "mettez a sa place le fichier de la liste, ou lancez le "
                              "programme dans un autre repertoire.");
}

// A growth refused before it began (the estimate of its bytes does not fit).
std::string no_room(const ListError& e) {
  const bool limit = e.error == EFBIG;
  return "La liste grandirait d'environ " + format_number(e.value) + " octets, mais " +
         (limit ? "la taille permise pour un fichier n'en laisse que " : "le disque n'en a que ") +
         format_number(e.expected) + (limit ? "" : " de libres") +
         " : rien n'a ete ecrit, la liste reste telle quelle ; " +
         (limit ? "relevez la limite de taille des fichiers (ulimit -f)"
                : "liberez de la place sur le disque") +
         " ou demandez moins.";
}

// Every fault has its case here, and a new one is a compile-time warning.
std::string sentence(const ListError& e) {
  switch (e.fault) {
    case ListFault::cannot_open: return cannot_open(e);
    case ListFault::read_failed: return read_failed(e);
    case ListFault::lock_refused: return lock_refused(e);
    case ListFault::unreadable:
      return std::string("Le fichier ") + e.file +
             " existe mais ne peut pas etre lu : verifiez ses droits d'acces.";
    case ListFault::cannot_create:
      return "Impossible de creer les fichiers liste1.txt et NN1.txt dans le repertoire courant.";
    case ListFault::header_unwritable: return header_unwritable(e.error);
    case ListFault::primes_left_uncounted: return primes_left_uncounted(e.error);
    case ListFault::append_failed: return append_failed(e);
    case ListFault::repair_unwritable:
      return std::string("Impossible de reparer le fichier liste1.txt (") + errno_clause(e.error) +
             ") : " + write_advice(e.error, "liste1.txt") + ", et la reparation reprendra.";
    case ListFault::heal_unwritable: return heal_unwritable(e);
    case ListFault::damaged: return damaged(e);
    case ListFault::misplaced_number: return misplaced_number(e);
    case ListFault::not_starting_with_2_3:
      return unrepairable("ne commence pas par les nombres premiers 2 et 3" + where(e));
    case ListFault::too_much_to_cut:
      return "La reparation de liste1.txt en retirerait " + format_number(e.value) +
             " octets a la fin, plus que n'en laisse un calcul interrompu : rien n'a ete "
             "modifie ; verifiez la fin de liste1.txt, puis relancez le programme.";
    case ListFault::out_of_order:
      return unrepairable("n'est pas croissant : " + format_number(e.value) + before(e) +
                          " y suit " + format_number(e.last) +
                          ", alors que le nombre premier qui suit " + format_number(e.last) +
                          " est " + format_number(e.expected));
    case ListFault::not_the_next_prime:
      return unrepairable("contient " + format_number(e.value) + before(e) + ", apres " +
                          format_number(e.last) + ", alors que le nombre premier qui suit " +
                          format_number(e.last) + " est " + format_number(e.expected));
    case ListFault::too_short_to_sieve:
      return "Le fichier liste1.txt s'arrete avant la racine carree de " + format_number(e.value) +
             " : il ne peut pas servir de crible.";
    case ListFault::last_prime_missing:
      return "Le fichier liste1.txt ne se termine pas par le dernier nombre premier indique "
             "dans NN1.txt : relancez le programme, dont le demarrage recompte la liste et "
             "reecrit NN1.txt.";
    case ListFault::beyond_limit:
      return "Le nombre premier suivant depasse 2^63 - 1, la limite de ce programme : le calcul "
             "s'arrete ici, la liste est conservee.";
    case ListFault::not_a_file: return not_a_file(e);
    case ListFault::no_room: return no_room(e);
    case ListFault::beyond_reference:
      return "Le fichier liste1.txt atteint des nombres au-dela de 10^13, que le programme ne "
             "peut pas verifier dans sa limite de memoire : la liste reste telle quelle.";
  }
  return "Erreur inconnue sur les fichiers de la liste.";
}

}  // namespace

ProgramEnd ending_for(const ListError& error) {
  return {error.fault == ListFault::beyond_limit ? kExitLimit : kExitFiles, sentence(error)};
}
