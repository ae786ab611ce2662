// Start-up of the list files: the existence test and creation of both files,
// then the cheap check that the header agrees with the list (agreement.h).
// Only when they disagree is the list locked and read through by the repair
// (repair.h).
#include "primelist/startup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "primelist/agreement.h"
#include "primelist/list_file.h"
#include "primelist/repair.h"
#include "shell/exit.h"

namespace {

// Whether the file is there. Only a missing file makes start-up create the
// list anew: a file that exists but cannot be opened may hold the user's
// primes, so it is reported instead of overwritten.
bool exists(const char* path) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno == ENOENT) return false;
  fatal(kExitFiles, std::string("Le fichier ") + path +
                        " existe mais ne peut pas etre lu : verifiez ses droits d'acces.");
}

Header create_list_files() {
  static constexpr std::string_view kInitialList = "2 3 ";
  const Header initial{2, 3};
  int fd = ::open(kListPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  bool ok = fd >= 0 && ::write(fd, kInitialList.data(), kInitialList.size()) ==
                           static_cast<ssize_t>(kInitialList.size());
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  if (!ok || !write_header(initial)) {
    fatal(kExitFiles,
          "Impossible de creer les fichiers liste1.txt et NN1.txt dans le repertoire courant.");
  }
  return initial;
}

}  // namespace

Header prepare_list_files() {
  if (!exists(kListPath) || !exists(kHeaderPath)) return create_list_files();
  if (std::optional<Header> header = agreeing_header()) return *header;
  // Another program may be extending the list right now, and the list is
  // then normally ahead of its header: wait for it, then look again.
  ListFile list(ListFile::Mode::read_append);
  list.lock();
  std::optional<Header> header = agreeing_header();
  Header result = header ? *header : repair_list(list);
  list.end();
  return result;
}
