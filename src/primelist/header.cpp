// Reading and atomic rewriting of the list header NN1.txt.
#include "primelist/header.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "primelist/number_text.h"

std::optional<Header> parse_header(std::string_view text) {
  size_t pos = 0;
  Header header;
  if (!parse_number(text, pos, header.count) || !parse_number(text, pos, header.last)) {
    return std::nullopt;
  }
  skip_space(text, pos);
  if (pos != text.size() || header.count < 1 || header.last < 1) return std::nullopt;
  return header;
}

std::optional<Header> read_header() {
  int fd = ::open(kHeaderPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // A sound header is two numbers of at most 19 digits; anything much longer
  // is garbage and need not be read whole.
  char buf[256];
  ssize_t len = 0;
  while (len < static_cast<ssize_t>(sizeof buf)) {
    ssize_t got = ::read(fd, buf + len, sizeof buf - len);
    if (got <= 0) break;
    len += got;
  }
  ::close(fd);
  if (len == static_cast<ssize_t>(sizeof buf)) return std::nullopt;
  return parse_header(std::string_view(buf, static_cast<size_t>(len)));
}

bool write_header(Header header) {
  static constexpr const char* kTemporary = "NN1.txt.tmp";
  std::string text = format_number(header.count) + ' ' + format_number(header.last);
  int fd = ::open(kTemporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = (::close(fd) == 0) && ok;
  if (ok && std::rename(kTemporary, kHeaderPath) == 0) return true;
  ::unlink(kTemporary);
  return false;
}
