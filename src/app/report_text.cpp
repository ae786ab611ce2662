// The sentences of repairs, healings and the full check.
#include "app/report_text.h"

#include "core/number_text.h"
#include "primelist/rank_offset.h"

namespace {

// The header counts `kept`: "(count last)".
std::string counted(const Header& kept) {
  std::string text = "(";
  text += format_number(kept.count);
  text += ' ';
  text += format_number(kept.last);
  return text + ")";
}

// A header of at least the two first primes whose count alone was wrong.
std::string count_sentence(const Repair& repair) {
  // Reads old_header without a test, so a repair marked count_only must carry the old header. The
  // old count comes from it, while the count and last prime now valid come from kept.
  return "NN1.txt comptait " + format_number(repair.old_header->count) +
         " nombres premiers au lieu des " + format_number(repair.kept.count) +
         " de liste1.txt, jusqu'a " + format_number(repair.kept.last) +
         " : NN1.txt a ete reecrit " + counted(repair.kept) + ".";
}

}  // namespace

// Builds one sentence from an opening clause and one clause per change made, each bringing its own
// leading comma, so any combination reads correctly and the period is added once at the end. With
// 25 primes kept up to 97 and only the header rewritten, it ends "garde 25 nombres premiers,
// jusqu'a 97, et NN1.txt a ete reecrit (25 97)."
std::string repair_sentence(const Repair& repair) {
  // A wrong count has a complete sentence of its own, period included, so none of the clauses
  // below may be added to it.
  if (repair.count_only) return count_sentence(repair);
  // When numbers were rewritten, the healing opens the sentence in place of the interrupted
  // computation. This works because healing_sentence leaves out its period.
  std::string sentence = repair.healing.rewritten > 0
                             ? healing_sentence(repair.healing)
                             : "Reparation apres un calcul interrompu : liste1.txt garde " +
                                   format_number(repair.kept.count) +
                                   " nombres premiers, jusqu'a " + format_number(repair.kept.last);
  if (repair.restart) sentence += ", ses premiers octets \"2 3 \" ont ete recrits";
  if (repair.wrong_tail > 0) {
    sentence += ", ses " + format_number(repair.wrong_tail) +
                " derniers octets, des nombres faux apres son dernier nombre premier juste, ont "
                "ete retires";
  }
  if (repair.crash_tail > 0) {
    sentence += ", sa fin illisible (" + format_number(repair.crash_tail) +
                " octets, comme en laisse une coupure de courant) a ete retiree";
  }
  // Zero counts as a number that was cut off; only a negative value means there was none.
  if (repair.cut_off >= 0) {
    sentence += ", le nombre incomplet " + format_number(repair.cut_off) +
                " a ete retire de sa fin";
  }
  if (repair.blank_added) {
    sentence += ", un blanc a ete ajoute apres " + format_number(repair.kept.last);
  }
  if (repair.header_rewritten) sentence += ", et NN1.txt a ete reecrit " + counted(repair.kept);
  return sentence + ".";
}

// Expects at least one rewritten number: zero would fall through to the plural wording.
// repair_sentence checks this before calling.
std::string healing_sentence(const Healing& healing) {
  if (healing.rewritten == 1) {
    return "Le fichier liste1.txt contenait un nombre faux ou illisible au rang " +
           format_number(healing.first_rank) + " (octet " +
           format_number(rank_offset(healing.first_rank)) + ") : le nombre premier de ce rang, " +
           format_number(healing.first_prime) + ", a ete recalcule et reecrit a sa place";
  }
  // The plural gives the first and last ranks with their byte offsets, and no primes.
  return "Le fichier liste1.txt contenait " + format_number(healing.rewritten) +
         " nombres faux ou illisibles, du rang " + format_number(healing.first_rank) + " (octet " +
         format_number(rank_offset(healing.first_rank)) + ") au rang " +
         format_number(healing.last_rank) +
         " : ils ont ete recalcules et reecrits a leur place, le reste de la liste est intact";
}

std::string verification_report(const Verification& verification) {
  const Header& header = verification.header;
  std::string report = "liste1.txt : " + format_number(header.count) +
                       " nombres premiers, jusqu'a " + format_number(header.last);
  // The total in the opening clause includes the rewritten numbers, hence "dont"; zero, one and
  // several each need their own French ending.
  const int64_t rewritten = verification.healing.rewritten;
  if (rewritten == 0) return report + ", tous exacts.";
  if (rewritten == 1) return report + ", dont 1 recalcule et reecrit a sa place.";
  return report + ", dont " + format_number(rewritten) + " recalcules et reecrits a leur place.";
}
