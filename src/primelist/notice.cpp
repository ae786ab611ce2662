// The store's sentences on standard error.
#include "primelist/notice.h"

#include <unistd.h>

void tell_user(std::string sentence) {
  sentence += '\n';
  if (::write(STDERR_FILENO, sentence.data(), sentence.size()) < 0) {
    // Nothing more can be said when standard error is closed.
  }
}
