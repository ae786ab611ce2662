// libFuzzer target for the start-up check and repair of the list files. The
// input builds a pair liste1.txt / NN1.txt: the first primes, then what an
// interruption or a power cut leaves (a cut, primes not yet counted, NUL
// bytes at the end) and what it cannot (a changed digit, garbage), and a
// header right, wrong, random or missing.
// Start-up runs in-process on a work directory given through the list
// files' directory seam; damage it cannot repair ends it with a ListError,
// caught here and turned into its sentence as main does. The files are then checked against the
// promise of startup.h, read by the fuzzer's own means rather than the program's.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/console_events.h"
#include "app/list_error_text.h"
#include "core/program_end.h"
#include "primelist/list_store.h"
#include "primelist/startup.h"
#include "primelist/system_disk.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMostPrimes = 3000;       // in the list before its mutations
constexpr size_t kReferencePrimes = 4000;  // more than any list can hold
constexpr std::string_view kSpaces = " \n\t\r\v\f";

struct Files {
  std::optional<std::string> liste, header;
  bool operator==(const Files&) const = default;
};

[[noreturn]] void fail(const char* what, const std::string& output) {
  std::fprintf(stderr, "fuzz_startup: %s\n--- start-up said:\n%s---\n", what, output.c_str());
  std::abort();
}

// The first primes, by a plain sieve of Eratosthenes.
const std::vector<int64_t>& primes() {
  static const std::vector<int64_t> table = [] {
    std::vector<int64_t> found;
    std::vector<bool> composite(40000);  // holds more than kReferencePrimes
    for (size_t n = 2; found.size() < kReferencePrimes; ++n) {
      if (composite[n]) continue;
      found.push_back(static_cast<int64_t>(n));
      for (size_t m = n * n; m < composite.size(); m += n) composite[m] = true;
    }
    return found;
  }();
  return table;
}

bool is_space(char c) { return kSpaces.find(c) != std::string_view::npos; }

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> found;
  size_t pos = 0;
  while ((pos = text.find_first_not_of(kSpaces, pos)) != std::string_view::npos) {
    size_t end = std::min(text.find_first_of(kSpaces, pos), text.size());
    found.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return found;
}

// The value of a word of decimal digits, when it fits in 63 bits.
std::optional<int64_t> value_of(std::string_view word) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || word[0] == '-' || error != std::errc() || end != word.data() + word.size()) {
    return std::nullopt;
  }
  return value;
}

// How many words of `list` from byte `from` on are the consecutive primes
// from the one of rank `rank` + 1 (from 2 when both are 0).
size_t prime_run(std::string_view list, size_t from = 0, size_t rank = 0) {
  std::vector<std::string_view> found = words(list.substr(std::min(from, list.size())));
  size_t n = 0;
  while (n < found.size() && rank + n < primes().size() &&
         value_of(found[n]) == primes()[rank + n]) {
    ++n;
  }
  return n;
}

// --- Building the damaged pair -------------------------------------------------

std::string separator(FuzzedDataProvider& in, bool plain) {
  if (plain) return " ";
  std::string text;
  for (int n = in.ConsumeIntegralInRange(1, 2); n > 0; --n) {
    text += kSpaces[in.ConsumeIntegralInRange<size_t>(0, kSpaces.size() - 1)];
  }
  return text;
}

std::string first_primes(FuzzedDataProvider& in, size_t count, bool plain) {
  std::string list;
  for (size_t i = 0; i < count; ++i) list += std::to_string(primes()[i]) + separator(in, plain);
  return list;
}

// One change to the list: what an interruption leaves, or damage.
void mutate(FuzzedDataProvider& in, std::string& list, size_t count) {
  size_t pos = in.ConsumeIntegralInRange<size_t>(0, list.size());
  switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0:  // cut
      list.resize(pos);
      break;
    case 1: {  // primes appended but not counted, the last one maybe cut
      size_t end = count + in.ConsumeIntegralInRange<size_t>(1, 8);
      for (size_t i = count; i < end; ++i) list += std::to_string(primes()[i]) + " ";
      list.resize(list.size() - in.ConsumeIntegralInRange<size_t>(0, 2));
      break;
    }
    case 2:  // a digit changed
      if (pos < list.size()) list[pos] = static_cast<char>('0' + in.ConsumeIntegralInRange(0, 9));
      break;
    case 3:  // garbage inserted
      list.insert(pos, in.ConsumeRandomLengthString(8));
      break;
    case 4:  // bytes removed
      list.erase(pos, in.ConsumeIntegralInRange<size_t>(1, 6));
      break;
    case 5:  // one byte replaced by any byte
      if (pos < list.size()) list[pos] = static_cast<char>(in.ConsumeIntegral<uint8_t>());
      break;
    default: {  // a power cut: NUL bytes where data never reached the disk,
                // maybe followed by the data of later appends
      list.replace(pos, list.size() - pos, in.ConsumeIntegralInRange<size_t>(1, 8), '\0');
      if (in.ConsumeBool()) list += std::to_string(primes()[count]) + " ";
      break;
    }
  }
}

std::optional<std::string> header_for(FuzzedDataProvider& in, size_t count) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: {  // the header of the list before its damage, or of a shorter one
      size_t counted = in.ConsumeBool() ? count : in.ConsumeIntegralInRange<size_t>(0, count + 4);
      std::string last = counted == 0 ? "0" : std::to_string(primes()[counted - 1]);
      return std::to_string(counted) + separator(in, in.ConsumeBool()) + last;
    }
    case 1:  // one number only
      return std::to_string(count);
    case 2:  // two numbers of any size and sign
      return std::to_string(in.ConsumeIntegral<int64_t>()) + " " +
             std::to_string(in.ConsumeIntegral<int64_t>());
    case 3:  // any bytes
      return in.ConsumeRandomLengthString(40);
    default:  // missing
      return std::nullopt;
  }
}

Files make_files(FuzzedDataProvider& in) {
  size_t count = in.ConsumeIntegralInRange<size_t>(2, kMostPrimes);
  std::string list = first_primes(in, count, in.ConsumeBool());
  for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) mutate(in, list, count);
  Files files{list, header_for(in, count)};
  if (in.ConsumeIntegralInRange(0, 15) == 15) files.liste.reset();
  return files;
}

// --- Running start-up and reading what it left ---------------------------------

// The temporary directory where start-up runs, removed when the fuzzer ends.
class WorkDir {
 public:
  WorkDir() {
    std::string pattern = (fs::temp_directory_path() / "premiers-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("no temporary directory", "");
    path_ = pattern;
  }
  ~WorkDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& work_dir() {
  static const WorkDir dir;
  return dir.path();
}

std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const fs::path& path, const std::optional<std::string>& content) {
  if (content) std::ofstream(path, std::ios::binary) << *content;
}

Files files_now() {
  return {read_file(work_dir() / "liste1.txt"), read_file(work_dir() / "NN1.txt")};
}

// Standard error redirected into a memory file for the time of one start-up,
// since the repair writes its sentence there itself.
class CapturedError {
 public:
  CapturedError() : saved_(::dup(STDERR_FILENO)), file_(::memfd_create("stderr", MFD_CLOEXEC)) {
    if (saved_ < 0 || file_ < 0 || ::dup2(file_, STDERR_FILENO) < 0) fail("no capture", "");
  }
  ~CapturedError() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    ::close(file_);
  }
  CapturedError(const CapturedError&) = delete;
  CapturedError& operator=(const CapturedError&) = delete;
  // What was written so far.
  std::string text() const {
    std::string written;
    char buf[4096];
    for (off_t at = 0;;) {
      ssize_t n = ::pread(file_, buf, sizeof buf, at);
      if (n <= 0) return written;
      written.append(buf, static_cast<size_t>(n));
      at += n;
    }
  }

 private:
  int saved_;
  int file_;
};

struct Run {
  int status = -1;               // the status the program would end with; 0: start-up returned
  std::optional<Header> header;  // what start-up returned
  std::string output;            // standard error, the program's final sentence included
};

// Runs start-up in-process on the work directory, the list files' directory
// given through the program's seam. Its end is a value, caught here as main
// catches it.
Run start_up() {
  int dir = ::open(work_dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) fail("the work directory cannot be opened", "");
  const SystemDisk disk(dir);
  Run run;
  std::optional<ProgramEnd> ending;
  {
    CapturedError captured;
    console::Console console;
    ConsoleEvents events(console);  // the program's own: its sentences go to standard error
    try {
      ListStore store(events, disk);
      run.header = prepare_list_files(store);
      run.status = 0;
    } catch (ProgramEnd& end) {
      ending = std::move(end);
    } catch (const ListError& error) {
      ending = ending_for(error);
    }
    if (std::optional<ListError> failure = events.take_failure()) ending = ending_for(*failure);
    run.output = captured.text();
  }
  if (ending) {
    run.status = ending->status;
    if (!ending->sentence.empty()) run.output += ending->sentence + "\n";
  }
  ::close(dir);
  return run;
}

// --- The promise of startup.h ----------------------------------------------------

bool is_one_line(const std::string& text) {
  if (text.empty() || text.back() != '\n') return false;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] < ' ' || text[i] > '~') return false;
  }
  return true;
}

std::optional<Header> header_of(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::vector<std::string_view> found = words(*text);
  if (found.size() != 2) return std::nullopt;
  std::optional<int64_t> count = value_of(found[0]), last = value_of(found[1]);
  if (!count || !last) return std::nullopt;
  return Header{*count, *last};
}

// Untouched files are trusted when the header agrees with both ends of the
// list: 2 and 3 at its start (any white space around them, any leading zero,
// as the readers take decimal digits) and the header's
// last prime at its end. The middle is left to the readers, which heal or
// stop at damage when they reach it.
void check_trusted(const Files& files, Header header, const Run& run) {
  const std::string& list = *files.liste;
  std::vector<std::string_view> found = words(list);
  bool ends_agree = found.size() >= 2 && value_of(found[0]) == 2 && value_of(found[1]) == 3 &&
                    is_space(list.back()) && value_of(found.back()) == header.last;
  if (!ends_agree || header.count < 2) fail("untouched files trusted, ends disagree", run.output);
  if (header_of(files.header) != header) fail("header returned is not NN1.txt", run.output);
  if (!run.output.empty()) fail("untouched files, yet something was said", run.output);
}

// What a power cut leaves from the first NUL byte on (from `from` on) is not
// part of the list. NUL bytes before `from`, in a prefix the repair trusts,
// are damage that the readers heal.
std::string_view before_nul(std::string_view list, size_t from = 0) {
  return list.substr(0, list.find('\0', from));
}

// Whether the repair changed the list only at its end: cut, given a final
// blank, or, when a power cut left NUL bytes in a list holding nothing more
// than the start of "2 3 ", written anew as "2 3 ". The readable list ends at
// the first NUL byte; or, when the repair trusts a prefix up to
// `trusted_from` and finds no NUL byte near its end, at the first one after
// it, those inside the prefix being damage left to the readers.
bool only_end_changed(const std::string& old_list, const std::string& list, size_t trusted_from) {
  std::string_view readable = before_nul(old_list);
  if (list.size() < old_list.size() && old_list.starts_with(list)) return true;
  if (list == std::string(readable) + " ") return true;
  if (list == std::string(before_nul(old_list, trusted_from)) + " ") return true;
  bool nul = readable.size() < old_list.size();
  return nul && list == "2 3 " && std::string_view("2 3 ").starts_with(readable);
}

// Where the header's last prime ends when it stands where a list of one
// blank after each prime would hold it, in a list that begins with 2 and 3:
// the repair after a kill then keeps the list up to there as it is and reads
// only what follows. 0 otherwise.
size_t trusted_end(const std::string& list, std::optional<Header> header) {
  if (!header || header->count < 2 || static_cast<size_t>(header->count) > primes().size()) {
    return 0;
  }
  if (list.size() < 4 || list[0] != '2' || !is_space(list[1]) || list[2] != '3' ||
      !is_space(list[3])) {
    return 0;
  }
  size_t offset = 0;
  for (int64_t i = 0; i + 1 < header->count; ++i) offset += std::to_string(primes()[i]).size() + 1;
  const std::string last = std::to_string(header->last);
  size_t end = offset + last.size();
  if (end >= list.size() || !is_space(list[offset - 1]) || !is_space(list[end])) return 0;
  return list.compare(offset, last.size(), last) == 0 ? end : 0;
}

// Whether the repaired list keeps the bytes of the old one up to `from`,
// where the prime of rank `rank` ends, and after it the longest run of the
// primes that follow (before any NUL byte), cut or given one final blank,
// with the header counting exactly that. From 0 and rank 0: the longest run
// of consecutive primes from the start.
const char* kept_run_fault(const std::string& old_list, const std::string& list, Header header,
                           size_t from, size_t rank) {
  if (list.compare(0, from, old_list, 0, from) != 0) return "the repair changed a trusted prefix";
  std::vector<std::string_view> found = words(std::string_view(list).substr(from));
  size_t run_length = prime_run(list, from, rank);
  if (rank + run_length < 2 || run_length != found.size() || !is_space(list.back())) {
    return "the repaired list is not the first primes, each followed by white space";
  }
  size_t old_run = prime_run(before_nul(old_list, from), from, rank);
  if (list == "2 3 " && old_run < 2) old_run = 2;  // written anew after a power cut
  if (run_length != old_run) return "the repair lost primes";
  size_t count = rank + run_length;
  if (header != Header{static_cast<int64_t>(count), primes()[count - 1]}) {
    return "the header returned does not count the repaired list";
  }
  return nullptr;
}

// A list healed in place keeps its length: every number at its offset is the
// prime of its rank, each followed by the white space it had or a blank, and
// the header counts them all. From `from`, where the prime of rank `rank`
// ends: the list before it kept as it was (a prefix the repair trusts).
bool healed_in_place(const std::string& old_list, const std::string& list, Header header,
                     size_t from = 0, size_t first_rank = 0) {
  if (list.size() != old_list.size() || header.count < 2 ||
      static_cast<size_t>(header.count) > primes().size() ||
      list.compare(0, from, old_list, 0, from) != 0) {
    return false;
  }
  size_t at = from;
  if (from > 0 && (at >= list.size() || !is_space(list[at++]))) return false;
  for (int64_t rank = static_cast<int64_t>(first_rank); rank < header.count; ++rank) {
    const std::string prime = std::to_string(primes()[static_cast<size_t>(rank)]);
    if (list.compare(at, prime.size(), prime) != 0) return false;
    at += prime.size();
    if (at >= list.size() || !is_space(list[at])) return false;
    ++at;
  }
  return at == list.size() && header.last == primes()[static_cast<size_t>(header.count) - 1];
}

// A list healed in place up to the end of its last sound prime, what a crash
// leaves after it (NUL bytes, digits, white space) cut off, and perhaps a
// blank given back to its last prime: the first primes, each followed by
// white space, counted by the header, the bytes before `from` (where the
// prime of rank `first_rank` ends) as they were, and no prime of the old
// list's longest run from there lost.
bool healed_then_cut(const std::string& old_list, const std::string& list, Header header,
                     size_t from = 0, size_t first_rank = 0) {
  if (list.size() > old_list.size() + 1 || list.empty() || !is_space(list.back()) ||
      list.compare(0, from, old_list, 0, from) != 0) {
    return false;
  }
  const std::string_view cut = std::string_view(old_list).substr(
      std::min(list.size(), old_list.size()));
  const bool crash_left = std::all_of(cut.begin(), cut.end(), [](char c) {
    return c == '\0' || (c >= '0' && c <= '9') || is_space(c);
  });
  const size_t count = first_rank + words(std::string_view(list).substr(from)).size();
  const size_t run = first_rank + prime_run(list, from, first_rank);
  const size_t old_run = first_rank + prime_run(before_nul(old_list, from), from, first_rank);
  return crash_left && run == count && count >= old_run && count >= 2 &&
         header == Header{static_cast<int64_t>(count), primes()[count - 1]};
}

// A repaired list keeps its longest run of consecutive primes from the start
// (before any NUL byte), cut or given one final blank, and the header counts
// exactly that run. After a kill, the run may start after the header's last
// prime instead, the list before it kept as it was. A list of canonical
// length may be healed in place instead.
void check_repaired(const Files& before, const Files& after, Header header, const Run& run) {
  if (!after.liste || !after.header) fail("the repair removed a file", run.output);
  const std::string& old_list = *before.liste;
  const std::string& list = *after.liste;
  std::optional<Header> trusted = header_of(before.header);
  const size_t trusted_from = trusted_end(old_list, trusted);
  if (healed_in_place(old_list, list, header) || healed_then_cut(old_list, list, header) ||
      (trusted_from > 0 && (healed_in_place(old_list, list, header, trusted_from,
                                            static_cast<size_t>(trusted->count)) ||
                            healed_then_cut(old_list, list, header, trusted_from,
                                            static_cast<size_t>(trusted->count))))) {
    if (header_of(after.header) != header) fail("NN1.txt is not the header returned", run.output);
    if (!is_one_line(run.output)) fail("the healing is not told in one line", run.output);
    return;
  }
  if (list != old_list && !only_end_changed(old_list, list, trusted_from)) {
    fail("the repair changed more than the end of the list", run.output);
  }
  const char* fault = kept_run_fault(old_list, list, header, 0, 0);
  std::optional<Header> old_header = header_of(before.header);
  if (size_t from = trusted_end(old_list, old_header); fault != nullptr && from > 0) {
    fault = kept_run_fault(old_list, list, header, from, static_cast<size_t>(old_header->count));
  }
  if (fault != nullptr) fail(fault, run.output);
  if (header_of(after.header) != header) fail("NN1.txt is not the header returned", run.output);
  if (!is_one_line(run.output)) fail("the repair is not told in one line", run.output);
}

void check(const Files& before, const Run& run) {
  if (run.status != 2 && (run.status != 0 || !run.header)) {
    fail("start-up ended otherwise than by status 0 or 2", run.output);
  }
  Files after = files_now();
  size_t entries = static_cast<size_t>(std::distance(fs::directory_iterator(work_dir()), {}));
  if (entries != static_cast<size_t>(after.liste.has_value() + after.header.has_value())) {
    fail("start-up left a stray file", run.output);
  }
  if (run.status == 2) {
    if (after != before) fail("status 2, yet the files were changed", run.output);
    if (!is_one_line(run.output)) fail("status 2 without one line that says why", run.output);
    return;
  }
  if (!before.liste || !before.header) {
    if (after != Files{"2 3 ", "2 3"} || *run.header != Header{2, 3} || !run.output.empty()) {
      fail("a missing file did not make both files anew", run.output);
    }
  } else if (after == before) {
    check_trusted(after, *run.header, run);
  } else {
    check_repaired(before, after, *run.header, run);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Files before = make_files(in);
  fs::remove_all(work_dir());
  fs::create_directory(work_dir());
  write_file(work_dir() / "liste1.txt", before.liste);
  write_file(work_dir() / "NN1.txt", before.header);
  check(before, start_up());
  return 0;
}
