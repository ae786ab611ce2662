// The ways out of the program. Each one flushes the console, lets the list
// file save its pending appends under a header that counts them, and ends the
// process without writing anything more.
#include "shell/exit.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "primelist/list_file.h"
#include "shell/console.h"
#include "shell/progress.h"

void quit_program(int status) {
  console::out().flush();
  progress::activity();
  ListFile::save_active();
  std::exit(status);
}

void fatal(int status, std::string_view sentence) {
  console::out().flush();
  std::string line(sentence);
  line += '\n';
  const char* data = line.data();
  size_t size = line.size();
  while (size > 0) {
    ssize_t n = ::write(STDERR_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // standard error is gone: the status still tells
    data += n;
    size -= static_cast<size_t>(n);
  }
  quit_program(status);
}
