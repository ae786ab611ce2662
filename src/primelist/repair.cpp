// The repair of the list files: one sequential pass over the list that checks
// every number against the prime that the sieve finds after the one before,
// then the smallest change to both files that makes them agree again.
#include "primelist/repair.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "primelist/list_file.h"
#include "primelist/number_text.h"
#include "primelist/suivant.h"
#include "shell/exit.h"

namespace {

// The part of the list already verified, as a source of sieving primes: it
// ends just past the last verified number, so that no unverified number is
// ever used to sieve.
class VerifiedPrimes final : public ListFile {
 public:
  VerifiedPrimes() : ListFile(Mode::read_only) {}
  void extend_to(int64_t end) { end_ = end; }
  bool next(int64_t& prime) override { return tell() < end_ && ListFile::next(prime); }

 private:
  int64_t end_ = 0;
};

// What the pass over the list found.
struct Scan {
  Header kept;              // the numbers kept from the start: count and last
  int64_t kept_end = 0;     // offset just past the digits of the last kept one
  int64_t file_end = 0;     // offset where the reading stopped
  int64_t cut_off = -1;     // the final number to cut off, or -1
};

[[noreturn]] void unrepairable(const std::string& what) {
  fatal(kExitFiles, "Le fichier liste1.txt " + what +
                        " : il ne peut pas etre repare sans risque ; supprimez liste1.txt ou "
                        "NN1.txt pour recommencer la liste a partir de 2 et 3, en perdant les "
                        "nombres premiers deja calcules.");
}

[[noreturn]] void not_the_next_prime(int64_t value, int64_t last, int64_t expected) {
  if (value <= last) {
    unrepairable("n'est pas croissant : " + format_number(value) + " y suit " +
                 format_number(last));
  }
  unrepairable("contient " + format_number(value) + " apres " + format_number(last) +
               ", alors que le nombre premier qui suit " + format_number(last) + " est " +
               format_number(expected));
}

// A wrong number, read last and ending at `end`, may only be cut off when it
// is the final number of the list and no white space follows it.
void judge_wrong_number(ListFile& list, Scan& scan, int64_t value, int64_t end,
                        int64_t expected) {
  int64_t following = 0;
  if (list.next(following) || end < list.tell()) {
    not_the_next_prime(value, scan.kept.last, expected);
  }
  scan.cut_off = value;
}

Scan scan_list(ListFile& list) {
  Scan scan;
  VerifiedPrimes verified;
  ExtensionWindow window;
  list.seek(0);
  int64_t value = 0;
  while (list.next(value)) {
    int64_t end = list.tell();
    if (scan.kept.count < 2) {
      // The walk finds the third prime at byte 4: "2", one blank, "3".
      bool first = scan.kept.count == 0;
      if (value != (first ? 2 : 3) || end != (first ? 1 : 3)) {
        unrepairable("ne commence pas par les nombres premiers 2 et 3");
      }
    } else {
      int64_t expected = window.next_after(verified, scan.kept.last);
      if (value != expected) {
        judge_wrong_number(list, scan, value, end, expected);
        break;
      }
    }
    scan.kept = {scan.kept.count + 1, value};
    scan.kept_end = end;
    verified.extend_to(end);
  }
  scan.file_end = list.tell();
  if (scan.kept.count < 2) unrepairable("ne commence pas par les nombres premiers 2 et 3");
  struct stat info;
  if (::stat(kListPath, &info) != 0 || info.st_size != scan.file_end) {
    unrepairable("ne peut pas etre lu en entier");
  }
  return scan;
}

// Cuts off the final number, or gives the final prime its blank. The kept
// bytes stay as they are.
bool mend_list(const Scan& scan) {
  if (scan.cut_off >= 0) return ::truncate(kListPath, scan.kept_end + 1) == 0;
  int fd = ::open(kListPath, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::write(fd, " ", 1) == 1;
  return ::close(fd) == 0 && ok;
}

void tell_user(std::string sentence) {
  sentence += '\n';
  if (::write(STDERR_FILENO, sentence.data(), sentence.size()) < 0) {
    // Nothing more can be said when standard error is closed.
  }
}

}  // namespace

Header repair_list(ListFile& list) {
  Scan scan = scan_list(list);
  bool needs_blank = scan.cut_off < 0 && scan.kept_end == scan.file_end;
  if ((scan.cut_off >= 0 || needs_blank) && !mend_list(scan)) {
    fatal(kExitFiles, "Impossible de reparer le fichier liste1.txt.");
  }
  bool header_rewritten = read_header() != scan.kept;
  if (header_rewritten && !write_header(scan.kept)) {
    fatal(kExitFiles, "Impossible d'ecrire le fichier NN1.txt.");
  }
  if (scan.cut_off < 0 && !needs_blank && !header_rewritten) return scan.kept;
  std::string sentence = "Reparation apres un calcul interrompu : liste1.txt garde " +
                         format_number(scan.kept.count) + " nombres premiers, jusqu'a " +
                         format_number(scan.kept.last);
  if (scan.cut_off >= 0) {
    sentence += ", le nombre incomplet " + format_number(scan.cut_off) + " a ete retire de sa fin";
  }
  if (needs_blank) sentence += ", un blanc a ete ajoute apres " + format_number(scan.kept.last);
  if (header_rewritten) {
    sentence += ", et NN1.txt a ete reecrit (" + format_number(scan.kept.count) + " " +
                format_number(scan.kept.last) + ")";
  }
  tell_user(sentence + ".");
  return scan.kept;
}
