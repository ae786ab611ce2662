// Power cuts while the program extends the list: the file operations of a
// real run are recorded with strace, every state that a cut can leave on a
// file system without fsync is rebuilt from that record (operations lost,
// reordered, or their data read back as NUL bytes), and the program started
// in each must find it sound or repair it, never stopping with status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dialogue.h"
#include "expected_texts.h"
#include "list_check.h"
#include "live_run.h"
#include "primes_reference.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

// The list files of a directory: name -> bytes.
using Files = std::map<std::string, std::string>;

constexpr const char* kList = "liste1.txt";
constexpr const char* kHeader = "NN1.txt";
constexpr std::string_view kTemporaryPrefix = "NN1.txt.tmp";
// The calls that change files, and the opens and closes that tell which file
// a descriptor stands for.
constexpr const char* kTracedCalls =
    "trace=openat,open,creat,write,pwrite64,rename,renameat,renameat2,ftruncate,truncate,"
    "unlink,unlinkat,close";
// Each state costs two program starts.
constexpr size_t kMostStates = 250;

bool is_temporary(std::string_view name) { return name.starts_with(kTemporaryPrefix); }
bool is_list_file(std::string_view name) {
  return name == kList || name == kHeader || is_temporary(name);
}

std::optional<std::string> file_of(const Files& files, const std::string& name) {
  auto found = files.find(name);
  if (found == files.end()) return std::nullopt;
  return found->second;
}

// The list files of `dir`.
Files list_files_in(const ScopedTempDir& dir) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (is_list_file(name)) files[name] = dir.read(name).value_or("");
  }
  return files;
}

// --- Recording a run under strace ---------------------------------------------

struct Recording {
  std::string failure;  // why nothing usable was recorded; empty otherwise
  int status = -1;      // strace's exit status, which is the program's
  std::string out, err, trace;
};

// Runs the program under strace in `dir`, `input` on its standard input.
Recording record_run(const ScopedTempDir& dir, const std::string& input) {
  Recording recording;
  live::Run run({.directory = dir.path(),
                 .input = input,
                 .environment = {live::without_leak_detection()},
                 .command_prefix = {"strace", "-f", "-qq", "-xx", "-s", "1000000", "-e",
                                    kTracedCalls, "-o", dir.file("strace-record.txt").string()}});
  live::Ending ending = run.finish(kPatience);
  recording.status = ending.status;
  recording.out = run.out();
  recording.err = run.err();
  recording.trace = dir.read("strace-record.txt").value_or("");
  if (recording.trace.empty() && ending.status == 127) {
    recording.failure = "strace cannot be started: this test needs it, install the strace package";
  } else if (recording.trace.empty()) {
    recording.failure = "strace recorded nothing; it said: " + recording.err;
  }
  return recording;
}

// --- Reading the trace ------------------------------------------------------------

struct Call {
  std::string name;
  std::vector<std::string> args;  // as strace prints them
  int64_t result = -1;
};

// A string argument as strace -xx prints it ("\x32\x20"); empty for anything
// that is not a string.
std::string unquote(const std::string& arg) {
  std::string bytes;
  size_t end = arg.rfind('"');
  if (arg.empty() || arg[0] != '"' || end == 0) return bytes;
  for (size_t i = 1; i < end; ++i) {
    if (arg[i] != '\\') {
      bytes += arg[i];
    } else if (arg[++i] == 'x') {
      bytes += static_cast<char>(std::stoi(arg.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      static const std::map<char, char> kEscapes = {{'n', '\n'}, {'t', '\t'}, {'r', '\r'},
                                                    {'v', '\v'}, {'f', '\f'}, {'0', '\0'}};
      auto escape = kEscapes.find(arg[i]);
      bytes += escape == kEscapes.end() ? arg[i] : escape->second;
    }
  }
  return bytes;
}

// "name(arg, arg) = result ...": strace -xx prints every string byte as
// \xHH, so no blank, comma or parenthesis lies inside an argument.
std::optional<Call> parse_call(const std::string& text) {
  size_t open = text.find('(');
  size_t equals = text.rfind(" = ");
  if (open == std::string::npos || equals == std::string::npos) return std::nullopt;
  size_t close = text.rfind(')', equals);
  if (close == std::string::npos || close < open) return std::nullopt;
  Call call{text.substr(0, open), {}, 0};
  if (call.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) {
    return std::nullopt;
  }
  std::string args = text.substr(open + 1, close - open - 1);
  for (size_t start = 0; start <= args.size() && !args.empty();) {
    size_t comma = args.find(", ", start);
    call.args.push_back(args.substr(start, comma - start));
    start = comma == std::string::npos ? args.size() + 1 : comma + 2;
  }
  char* end = nullptr;
  std::string result = text.substr(equals + 3);
  call.result = std::strtoll(result.c_str(), &end, 10);
  if (end == result.c_str()) return std::nullopt;  // "?": the call never returned
  return call;
}

// The calls of the trace in order. A call that strace split around another
// thread's ("<unfinished ...>", then "<... write resumed>") is joined again.
std::vector<Call> calls_of(const std::string& trace) {
  static constexpr std::string_view kUnfinished = " <unfinished ...>";
  static constexpr std::string_view kResumed = " resumed>";
  std::map<std::string, std::string> unfinished;  // by process id
  std::vector<Call> calls;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    size_t space = line.find(' ');
    bool has_pid = !line.empty() && std::isdigit(static_cast<unsigned char>(line[0]));
    std::string pid = has_pid ? line.substr(0, space) : "";
    std::string text = has_pid
                           ? line.substr(std::min(line.find_first_not_of(' ', space), line.size()))
                           : line;
    if (text.ends_with(kUnfinished)) {
      unfinished[pid] = text.substr(0, text.size() - kUnfinished.size());
      continue;
    }
    size_t resumed = text.find(kResumed);
    if (text.starts_with("<... ") && resumed != std::string::npos) {
      text = unfinished[pid] + text.substr(resumed + kResumed.size());
    }
    if (std::optional<Call> call = parse_call(text)) calls.push_back(*call);
  }
  return calls;
}

// --- Replaying the operations on the list files ----------------------------------

// One change that a call made to the list files.
struct Op {
  enum class Kind { write, resize, rename, remove } kind;
  std::string path;     // the file changed (rename: its old name)
  std::string target;   // rename: the new name
  int64_t offset = 0;   // write: where the bytes go; resize: the new size
  std::string data;     // write: the bytes
  bool append = false;  // a write on an O_APPEND descriptor of liste1.txt
};

void perform(Files& files, const Op& op) {
  switch (op.kind) {
    case Op::Kind::write: {
      std::string& file = files[op.path];
      size_t end = static_cast<size_t>(op.offset) + op.data.size();
      if (file.size() < end) file.resize(end, '\0');
      file.replace(static_cast<size_t>(op.offset), op.data.size(), op.data);
      break;
    }
    case Op::Kind::resize: files[op.path].resize(static_cast<size_t>(op.offset), '\0'); break;
    case Op::Kind::rename: {
      std::string moved = files[op.path];
      files.erase(op.path);
      files[op.target] = moved;
      break;
    }
    case Op::Kind::remove: files.erase(op.path); break;
  }
}

// The operations on the list files, and the files after each of them:
// after[k] is what the first k operations leave.
struct Record {
  std::vector<Op> ops;
  std::vector<Files> after;
};

// Turns calls into operations on the list files, following which file each
// descriptor stands for; everything else (standard streams, libraries,
// /proc, the sanitizers' own files) is left out.
class Replay {
 public:
  Replay(const Files& seed, std::string dir) : dir_(std::move(dir)) { record_.after = {seed}; }
  const Record& record() const { return record_; }

  void take(const Call& call) {
    const std::vector<std::string>& a = call.args;
    if (call.result < 0) return;
    const std::string& n = call.name;
    if (n == "open" && a.size() >= 2) opened(a[0], a[1], call.result);
    if (n == "openat" && a.size() >= 3) opened(a[1], a[2], call.result);
    if (n == "creat" && !a.empty()) opened(a[0], "O_CREAT|O_WRONLY|O_TRUNC", call.result);
    if (n == "close" && !a.empty()) descriptors_.erase(std::stoll(a[0]));
    if (n == "write" && a.size() >= 2) wrote(a[0], a[1], call.result, std::nullopt);
    if (n == "pwrite64" && a.size() >= 4) wrote(a[0], a[1], call.result, std::stoll(a[3]));
    if (n == "ftruncate" && a.size() >= 2) resized(descriptor_path(a[0]), std::stoll(a[1]));
    if (n == "truncate" && a.size() >= 2) resized(name_of(a[0]), std::stoll(a[1]));
    if (n == "rename" && a.size() >= 2) renamed(a[0], a[1]);
    if ((n == "renameat" || n == "renameat2") && a.size() >= 4) renamed(a[1], a[3]);
    if (n == "unlink" && !a.empty()) removed(a[0]);
    if (n == "unlinkat" && a.size() >= 2) removed(a[1]);
  }

 private:
  struct Descriptor {
    std::string path;
    bool append = false;
    int64_t offset = 0;
  };

  void push(Op op) {
    Files files = record_.after.back();
    perform(files, op);
    record_.ops.push_back(std::move(op));
    record_.after.push_back(std::move(files));
  }
  bool exists(const std::string& path) const { return record_.after.back().contains(path); }
  int64_t size_of(const std::string& path) const {
    return static_cast<int64_t>(file_of(record_.after.back(), path).value_or("").size());
  }

  // The name of a list file in the run's directory; nullopt for any other path.
  std::optional<std::string> name_of(const std::string& arg) const {
    std::string path = unquote(arg);
    if (path.starts_with(dir_ + "/")) path.erase(0, dir_.size() + 1);
    while (path.starts_with("./")) path.erase(0, 2);
    if (!is_list_file(path)) return std::nullopt;
    return path;
  }
  std::optional<std::string> descriptor_path(const std::string& fd) const {
    auto found = descriptors_.find(std::stoll(fd));
    if (found == descriptors_.end()) return std::nullopt;
    return found->second.path;
  }

  void opened(const std::string& path_arg, const std::string& flags, int64_t fd) {
    descriptors_.erase(fd);
    std::optional<std::string> path = name_of(path_arg);
    if (!path) return;
    bool creates = flags.find("O_CREAT") != std::string::npos && !exists(*path);
    if (creates || flags.find("O_TRUNC") != std::string::npos) {
      push({Op::Kind::resize, *path, "", 0, "", false});
    }
    descriptors_[fd] = {*path, flags.find("O_APPEND") != std::string::npos, 0};
  }
  void wrote(const std::string& fd, const std::string& data, int64_t written,
             std::optional<int64_t> at) {
    auto found = descriptors_.find(std::stoll(fd));
    if (found == descriptors_.end() || written == 0) return;
    Descriptor& d = found->second;
    bool append = d.append && !at;
    int64_t offset = at ? *at : append ? size_of(d.path) : d.offset;
    std::string bytes = unquote(data).substr(0, static_cast<size_t>(written));
    push({Op::Kind::write, d.path, "", offset, bytes, append && d.path == kList});
    if (!at) d.offset = offset + written;
  }
  void resized(const std::optional<std::string>& path, int64_t size) {
    if (path) push({Op::Kind::resize, *path, "", size, "", false});
  }
  void renamed(const std::string& from_arg, const std::string& to_arg) {
    std::optional<std::string> from = name_of(from_arg), to = name_of(to_arg);
    if (from || to) {
      push({Op::Kind::rename, from.value_or(unquote(from_arg)), to.value_or(unquote(to_arg)), 0, "",
            false});
    }
  }
  void removed(const std::string& path_arg) {
    if (std::optional<std::string> path = name_of(path_arg)) {
      push({Op::Kind::remove, *path, "", 0, "", false});
    }
  }

  std::string dir_;
  std::map<int64_t, Descriptor> descriptors_;
  Record record_;
};

// --- The run recorded -----------------------------------------------------------

// The primes up to 1000, then listing commands that extend the list silently
// to ranks 2000, 3000, 5000 and 25000 (the last in several appends), then the
// factorisation of p^2, whose walk extends the list up to the prime p.
struct RecordedRun {
  Recording recording;
  Record record;
  Files left;      // the list files that the run left in its directory
  int64_t factor;  // p
};

int64_t first_prime_above(int64_t n) {
  while (!is_prime_reference(static_cast<uint64_t>(++n))) {
  }
  return n;
}

const RecordedRun& recorded_run() {
  static const RecordedRun run = [] {
    RecordedRun result;
    result.factor = first_prime_above(500000);
    dialogue::Dialogue seed;
    dialogue::seed_list_up_to(seed, 1000);
    const Files seeded = {{kList, *seed.liste}, {kHeader, *seed.header}};
    ScopedTempDir dir;
    for (const auto& [name, content] : seeded) dir.write(name, content);
    result.recording = record_run(dir, "2\n=2000\n=3000\n=5000\n=25000\n0\n1\n" +
                                           std::to_string(result.factor * result.factor) +
                                           "\n0\n0\n");
    Replay replay(seeded, dir.path().string());
    for (const Call& call : calls_of(result.recording.trace)) replay.take(call);
    result.record = replay.record();
    result.left = list_files_in(dir);
    return result;
  }();
  return run;
}

// --- The states a power cut can leave -----------------------------------------------

struct State {
  std::string what;  // how the cut left it
  Files files;
};

bool changes_header(const Op& op) {
  return op.kind == Op::Kind::rename ? op.target == kHeader : op.path == kHeader;
}

std::string describe(const Op& op) {
  std::string size = std::to_string(op.data.size());
  switch (op.kind) {
    case Op::Kind::write:
      return op.append
                 ? "append of " + size + " bytes to " + op.path
                 : "write of " + size + " bytes at " + std::to_string(op.offset) + " in " + op.path;
    case Op::Kind::resize:
      return op.path + " created or cut to " + std::to_string(op.offset) + " bytes";
    case Op::Kind::rename: return "rename of " + op.path + " over " + op.target;
    case Op::Kind::remove: return "unlink of " + op.path;
  }
  return "";
}

std::string cut_after(const Record& record, size_t k) {
  return "cut after operation " + std::to_string(k) + " of " + std::to_string(record.ops.size()) +
         (k == 0 ? " (the files as seeded)" : " (" + describe(record.ops[k - 1]) + ")");
}

// Every operation durable up to the cut, none after it.
void add_prefixes(const Record& record, std::vector<State>& states) {
  for (size_t k = 0; k < record.after.size(); ++k) {
    states.push_back({cut_after(record, k), record.after[k]});
  }
}

// The appends that the header written by operation k may have overtaken on
// the way to the disk: those of the unit of work it ends (the header writes
// just before it skipped, the appends back to the header write before them).
std::vector<size_t> appends_before_header(const Record& record, size_t k) {
  std::vector<size_t> appends;
  for (size_t i = k - 1; i-- > 0;) {
    if (record.ops[i].append) {
      appends.push_back(i);
    } else if (changes_header(record.ops[i]) && !appends.empty()) {
      break;
    }
  }
  return appends;
}

// The header renamed onto the disk before the list data it counts: the list
// as before the unit's appends, and as before each of them.
void add_header_first(const Record& record, std::vector<State>& states) {
  for (size_t k = 1; k < record.after.size(); ++k) {
    if (!changes_header(record.ops[k - 1])) continue;
    for (size_t a : appends_before_header(record, k)) {
      State state{cut_after(record, k) + ", the header on disk before the list data: liste1.txt " +
                      "as before operation " + std::to_string(a + 1),
                  record.after[k]};
      state.files[kList] = record.after[a].at(kList);
      states.push_back(std::move(state));
    }
  }
}

State zeroed_list(const Record& record, size_t k, int64_t from, const std::string& which) {
  State state{cut_after(record, k) + ", " + which + " read back as NUL bytes from byte " +
                  std::to_string(from),
              record.after[k]};
  std::string& list = state.files[kList];
  if (static_cast<size_t>(from) < list.size()) std::fill(list.begin() + from, list.end(), '\0');
  return state;
}

// A page boundary inside the append, as where a block written to disk ends;
// its middle when it lies within one page.
int64_t inside(const Op& append) {
  constexpr int64_t kPage = 4096;
  int64_t end = append.offset + static_cast<int64_t>(append.data.size());
  int64_t page = (end - 1) / kPage * kPage;
  return page > append.offset ? page : append.offset + static_cast<int64_t>(append.data.size()) / 2;
}

// The list at its full size, but its appended data never written: the last
// append, the last three, and the tail of the last from inside it.
void add_zeroed_appends(const Record& record, std::vector<State>& states) {
  std::vector<size_t> appends;
  for (size_t k = 1; k < record.after.size(); ++k) {
    if (record.ops[k - 1].append) appends.push_back(k - 1);
    if (appends.empty()) continue;
    const Op& last = record.ops[appends.back()];
    states.push_back(zeroed_list(record, k, last.offset, "the last append"));
    if (appends.size() > 1) {
      const Op& first = record.ops[appends[appends.size() - std::min<size_t>(3, appends.size())]];
      states.push_back(zeroed_list(record, k, first.offset, "the last appends"));
    }
    states.push_back(zeroed_list(record, k, inside(last), "the tail of the last append"));
  }
}

// NN1.txt renamed into place before its own data reached the disk.
void add_header_without_data(const Record& record, std::vector<State>& states) {
  for (size_t k = 1; k < record.after.size(); ++k) {
    std::optional<std::string> header = file_of(record.after[k], kHeader);
    if (!changes_header(record.ops[k - 1]) || !header) continue;
    State empty{cut_after(record, k) + ", NN1.txt empty", record.after[k]};
    empty.files[kHeader].clear();
    State zeros{cut_after(record, k) + ", NN1.txt all NUL bytes", record.after[k]};
    zeros.files[kHeader].assign(header->size(), '\0');
    states.push_back(std::move(empty));
    states.push_back(std::move(zeros));
  }
}

// A temporary header left behind whose data never reached the disk (the
// prefixes already leave it empty and whole).
void add_zeroed_temporaries(const Record& record, std::vector<State>& states) {
  for (size_t k = 0; k < record.after.size(); ++k) {
    for (const auto& [name, content] : record.after[k]) {
      if (!is_temporary(name) || content.empty()) continue;
      State state{cut_after(record, k) + ", " + name + " left behind as NUL bytes",
                  record.after[k]};
      state.files[name].assign(content.size(), '\0');
      states.push_back(std::move(state));
    }
  }
}

// Each state once, the first description kept.
std::vector<State> distinct(std::vector<State> states) {
  std::unordered_set<size_t> seen;
  std::vector<State> kept;
  for (State& state : states) {
    std::string key;
    for (const auto& [name, content] : state.files) {
      key += name + '\0' + std::to_string(content.size()) + '\0' + content;
    }
    if (seen.insert(std::hash<std::string>{}(key)).second) kept.push_back(std::move(state));
  }
  return kept;
}

// At most `most` states, taken evenly.
std::vector<State> evenly(std::vector<State> states, size_t most) {
  if (states.size() <= most) return states;
  std::vector<State> kept;
  for (size_t i = 0; i < most; ++i) kept.push_back(std::move(states[i * states.size() / most]));
  return kept;
}

std::vector<State> power_cut_states(const Record& record) {
  std::vector<State> states;
  add_prefixes(record, states);
  add_header_first(record, states);
  add_zeroed_appends(record, states);
  add_header_without_data(record, states);
  add_zeroed_temporaries(record, states);
  return evenly(distinct(std::move(states)), kMostStates);
}

// --- One start in a state ----------------------------------------------------------

// The length of the longest start of `list` made of whole numbers, each
// followed by one blank: what a cut cannot have damaged.
size_t sound_length(const std::string& list) {
  size_t sound = 0;
  for (size_t pos = 0; pos < list.size() && std::isdigit(static_cast<unsigned char>(list[pos]));) {
    while (pos < list.size() && std::isdigit(static_cast<unsigned char>(list[pos]))) ++pos;
    if (pos == list.size() || list[pos] != ' ') break;
    sound = ++pos;
  }
  return sound;
}

// The list kept is what was on the disk, at most given a final blank, and
// keeps every whole number that lay before the damage.
testing::AssertionResult kept_from(const std::string& durable,
                                   const std::optional<std::string>& kept) {
  if (!kept || kept->empty())
    return testing::AssertionFailure() << "liste1.txt is missing or empty";
  if (!std::string_view(durable).starts_with(std::string_view(*kept).substr(0, kept->size() - 1))) {
    return testing::AssertionFailure() << "liste1.txt holds bytes that were not on the disk";
  }
  if (kept->size() < sound_length(durable)) {
    return testing::AssertionFailure() << "liste1.txt keeps " << kept->size() << " bytes of the "
                                       << sound_length(durable) << " whole ones on the disk";
  }
  return testing::AssertionSuccess();
}

bool is_repair_sentence(const std::string& err) {
  return err.starts_with(texts::kRepairStart) && err.ends_with("\n") &&
         std::count(err.begin(), err.end(), '\n') == 1;
}

std::vector<std::string> temporaries(const Files& files) {
  std::vector<std::string> names;
  for (const auto& [name, content] : files) {
    if (is_temporary(name)) names.push_back(name);
  }
  return names;
}

// Sound files are left as they were, silently (a leftover temporary may be
// removed with or without a word); damaged ones are repaired in one sentence.
void check_what_was_done(const State& state, const std::string& err, const Files& after) {
  bool sound = list_check::consistent(file_of(state.files, kList), file_of(state.files, kHeader));
  if (!sound) {
    EXPECT_TRUE(is_repair_sentence(err)) << "standard error: " << err;
    return;
  }
  if (temporaries(state.files).empty()) {
    EXPECT_EQ(err, "");
  } else {
    EXPECT_TRUE(err.empty() || is_repair_sentence(err)) << "standard error: " << err;
  }
  EXPECT_TRUE(file_of(after, kList) == file_of(state.files, kList) &&
              file_of(after, kHeader) == file_of(state.files, kHeader))
      << "sound list files were changed";
}

void check_start(const State& state) {
  SCOPED_TRACE(state.what);
  ScopedTempDir dir;
  for (const auto& [name, content] : state.files) dir.write(name, content);
  live::Run run({.directory = dir.path(), .input = "0\n"});
  live::Ending ending = run.finish(kPatience);
  ASSERT_EQ(ending.status, 1) << "standard error: " << run.err();
  EXPECT_EQ(run.out(), texts::main_menu());
  Files after = list_files_in(dir);
  check_what_was_done(state, run.err(), after);
  EXPECT_TRUE(list_check::consistent(file_of(after, kList), file_of(after, kHeader)));
  EXPECT_TRUE(kept_from(file_of(state.files, kList).value_or(""), file_of(after, kList)));
  EXPECT_EQ(temporaries(after), std::vector<std::string>{}) << "temporary headers left behind";
  EXPECT_TRUE(list_check::quiet_restart(dir));
}

// --- Tests ---------------------------------------------------------------------------

testing::AssertionResult recorded_cleanly(const RecordedRun& run) {
  if (!run.recording.failure.empty()) return testing::AssertionFailure() << run.recording.failure;
  if (run.recording.status != 1) {
    return testing::AssertionFailure()
           << "the run under strace ended with status " << run.recording.status
           << "; standard error: " << run.recording.err;
  }
  return testing::AssertionSuccess();
}

// The record must be right before states are built from it: replayed, it
// leaves exactly the files the run left, and it holds each unit of work.
TEST(PowerLoss, RecordReplaysToTheFilesTheRunLeft) {
  const RecordedRun& run = recorded_run();
  ASSERT_TRUE(recorded_cleanly(run));
  EXPECT_TRUE(run.recording.out.ends_with(texts::main_menu()));
  const Files& replayed = run.record.after.back();
  EXPECT_TRUE(replayed == run.left) << "the replay of the trace differs from the files left";
  EXPECT_TRUE(list_check::consistent(file_of(run.left, kList), file_of(run.left, kHeader)));
  int64_t count = 0, last = 0;
  std::istringstream(file_of(run.left, kHeader).value_or("")) >> count >> last;
  EXPECT_EQ(last, run.factor);
  // Four listing commands and a factorisation extend the list.
  const std::vector<Op>& ops = run.record.ops;
  EXPECT_GE(std::count_if(ops.begin(), ops.end(), [](const Op& op) { return op.append; }), 5);
  EXPECT_GE(std::count_if(ops.begin(), ops.end(), changes_header), 5);
}

TEST(PowerLoss, EveryStateACutCanLeaveStartsWithoutDamage) {
  const RecordedRun& run = recorded_run();
  ASSERT_TRUE(recorded_cleanly(run));
  std::vector<State> states = power_cut_states(run.record);
  // More states than operations, unless the record was long enough to be sampled.
  ASSERT_GE(states.size(), std::min(run.record.ops.size() + 1, kMostStates));
  RecordProperty("states", static_cast<int>(states.size()));
  for (const State& state : states) check_start(state);
}

}  // namespace
