// The list reader where every large list takes it: lists of several MiB past
// the 1 MiB prefix cache, numbers of 1 to 19 digits across every end of the
// prefix and of the streaming buffer, seeks, appends seen as the reader
// reaches them, and the largest values below 2^63 against the first ones
// refused. Every reading is checked against a plain strtoll parse of the text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/list_error_text.h"
#include "core/program_end.h"
#include "primelist/list_file.h"
#include "primelist/list_reader.h"
#include "temp_dir.h"

namespace {

// The reader's buffers: the first MiB of the file stays cached, and what lies
// beyond is read 256 KiB at a time from wherever reading goes on.
constexpr int64_t kPrefix = ListReader::kPrefixBytes;
constexpr int64_t kStream = ListReader::kStreamBytes;

struct Number {
  int64_t value;
  int64_t end;  // offset just past its last digit: tell() once it is read
  bool operator==(const Number&) const = default;
};

struct Reading {
  std::vector<Number> numbers;
  int status = 0;    // the program's end status when the reading met damage
  int64_t end = -1;  // offset where the list ended; -1 when it was not reached
};

// --- The reference and the reader --------------------------------------------

bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Reads at most `max` numbers of `text` from byte `from` with strtoll: any
// white space between numbers, a number below 2^63 ending at white space or
// at the end, and 0 refused. `origin` is the file offset of text[0].
Reading reference_read(const std::string& text, size_t from, int64_t origin = 0,
                       size_t max = SIZE_MAX) {
  Reading reading;
  const char* p = text.c_str() + from;
  while (reading.numbers.size() < max) {
    while (blank(*p)) ++p;
    if (*p == '\0') {
      reading.end = origin + (p - text.c_str());
      break;
    }
    char* after = nullptr;
    errno = 0;
    long long value = std::strtoll(p, &after, 10);
    bool number = std::isdigit(static_cast<unsigned char>(*p)) && errno != ERANGE && value > 0;
    if (!number || !(blank(*after) || *after == '\0')) {
      reading.status = kExitFiles;
      break;
    }
    p = after;
    reading.numbers.push_back({value, origin + (p - text.c_str())});
  }
  return reading;
}

// Reads on with the list reader, at most `max` numbers, into `into`.
void read_on(ListFile& list, Reading& into, size_t max = SIZE_MAX) {
  into.end = -1;
  try {
    for (size_t i = 0; i < max; ++i) {
      int64_t value = 0;
      if (!list.next(value)) {
        into.end = list.tell();
        return;
      }
      into.numbers.push_back({value, list.tell()});
    }
  } catch (const ListError& error) {
    into.status = ending_for(error).status;
  }
}

Reading list_read(ListFile& list, size_t max = SIZE_MAX) {
  Reading reading;
  read_on(list, reading, max);
  return reading;
}

std::ostream& operator<<(std::ostream& out, const Number& n) {
  return out << n.value << " ending at " << n.end;
}

// Names the first difference between what the reader read and the reference.
::testing::AssertionResult same_reading(const Reading& got, const Reading& want) {
  size_t common = std::min(got.numbers.size(), want.numbers.size());
  for (size_t i = 0; i < common; ++i) {
    if (!(got.numbers[i] == want.numbers[i])) {
      return ::testing::AssertionFailure()
             << "number " << i << ": read " << got.numbers[i] << ", expected " << want.numbers[i];
    }
  }
  if (got.numbers.size() != want.numbers.size()) {
    auto failure = ::testing::AssertionFailure();
    failure << "read " << got.numbers.size() << " numbers, expected " << want.numbers.size();
    if (got.numbers.size() > common) failure << "; first extra: " << got.numbers[common];
    if (want.numbers.size() > common) failure << "; first missing: " << want.numbers[common];
    return failure << " (status " << got.status << ")";
  }
  if (got.status != want.status || got.end != want.end) {
    return ::testing::AssertionFailure()
           << "stopped with status " << got.status << " at end " << got.end << ", expected status "
           << want.status << " at end " << want.end;
  }
  return ::testing::AssertionSuccess();
}

// --- List texts ----------------------------------------------------------------

enum class Spacing { single_blanks, white_space_runs };

int64_t power_of_ten(int exponent) {
  int64_t power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// A number of 1 to 19 digits, every length as likely.
int64_t random_number(std::mt19937_64& rng) {
  int digits = std::uniform_int_distribution<int>(1, 19)(rng);
  int64_t high = digits == 19 ? INT64_MAX : power_of_ten(digits) - 1;
  return std::uniform_int_distribution<int64_t>(power_of_ten(digits - 1), high)(rng);
}

// One blank, or runs of every kind of white space, some long enough to
// cross a buffer end on their own.
std::string separator(std::mt19937_64& rng, Spacing spacing) {
  if (spacing == Spacing::single_blanks) return " ";
  static const char kWhite[] = " \n\t\r\v\f";
  size_t length = rng() % 8 == 0 ? 25 + rng() % 400 : 1 + rng() % 4;
  std::string run;
  for (size_t i = 0; i < length; ++i) run += kWhite[rng() % 6];
  return run;
}

// Appends random numbers and separators to `text` (which ends with white
// space or is empty) until it is exactly `size` bytes long, blanks last.
void grow_with_numbers(std::string& text, size_t size, std::mt19937_64& rng,
                       Spacing spacing = Spacing::single_blanks) {
  for (;;) {
    std::string next = std::to_string(random_number(rng)) + separator(rng, spacing);
    if (text.size() + next.size() > size) break;
    text += next;
  }
  text.append(size - text.size(), ' ');
}

std::string numbers_text(size_t size, std::mt19937_64& rng,
                         Spacing spacing = Spacing::single_blanks) {
  std::string text;
  grow_with_numbers(text, size, rng, spacing);
  return text;
}

// Replaces what liste1.txt holds from `offset` on with `tail`.
void rewrite_from(const ScopedTempDir& dir, int64_t offset, const std::string& tail) {
  int fd = open_for_test(dir.file(kListPath), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, offset), 0);
  ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), offset), static_cast<ssize_t>(tail.size()));
  ::close(fd);
}

// --- Buffer ends at every byte of a region -------------------------------------

// Where a buffer end falls: at bytes `first` to `last` of the region in turn.
struct Sweep {
  std::string region;  // numbers and white space, ending with white space
  size_t first;
  size_t last;
};

// Puts the end of the prefix at each byte of the sweep in turn, by shifting
// the region, and reads from a little before it to the end of the file with
// a new reader each time (the prefix is cached for good).
void sweep_prefix_end(const ScopedTempDir& dir, const Sweep& sweep) {
  constexpr int64_t kLead = 2048;
  ASSERT_LT(static_cast<int64_t>(sweep.last) + 64, kLead);
  std::mt19937_64 rng(11);
  dir.write(kListPath, numbers_text(kPrefix - kLead, rng));
  for (size_t at = sweep.first; at <= sweep.last; ++at) {
    std::string window = numbers_text(static_cast<size_t>(kLead) - at, rng) + sweep.region;
    grow_with_numbers(window, window.size() + 600, rng);
    rewrite_from(dir, kPrefix - kLead, window);
    ListFile list(ListFile::Mode::read_only, dir.store());
    list.seek(kPrefix - kLead);
    ASSERT_TRUE(same_reading(list_read(list), reference_read(window, 0, kPrefix - kLead)))
        << "prefix ending at byte " << at << " of \"" << sweep.region << "\"";
  }
}

// Puts the end of a streaming buffer at each byte of the sweep in turn. A
// seek beyond the prefix and outside the buffer last read makes the reader
// read the next 256 KiB from the offset sought, so seeking one byte further
// moves that buffer's end one byte further; a seek back to the region,
// inside that buffer, then reads across its end.
void sweep_stream_end(const ScopedTempDir& dir, const Sweep& sweep) {
  std::mt19937_64 rng(12);
  const int64_t start = kPrefix + 4096;  // a blank run where the first seeks land
  std::string text = numbers_text(static_cast<size_t>(start), rng);
  text.append(sweep.last + 2, ' ');
  const int64_t region_at = start + 1 + kStream;
  grow_with_numbers(text, static_cast<size_t>(region_at), rng);
  text += sweep.region;
  grow_with_numbers(text, text.size() + 600, rng);
  dir.write(kListPath, text);
  // The first number after the blank run, then the region and what follows.
  Reading want = reference_read(text, static_cast<size_t>(region_at));
  const Number first = reference_read(text, static_cast<size_t>(start), 0, 1).numbers.at(0);
  want.numbers.insert(want.numbers.begin(), first);
  ListFile list(ListFile::Mode::read_only, dir.store());
  for (size_t at = sweep.first; at <= sweep.last; ++at) {
    list.seek(start + 1 + static_cast<int64_t>(at));
    Reading got = list_read(list, 1);
    list.seek(region_at);
    read_on(list, got);
    ASSERT_TRUE(same_reading(got, want))
        << "stream buffer ending at byte " << at << " of \"" << sweep.region << "\"";
  }
}

// Numbers of every length from 1 to 19 digits: the digits 1234567890... cut
// to each length with one blank after each, then all nines (2^63 - 1 for 19
// digits) with runs of white space after each.
std::string every_length_region() {
  const std::string digits = "1234567890123456789";
  const char* const runs[] = {"\n", "\t ", "\r\n", " \v\f "};
  std::string region;
  for (int length = 1; length <= 19; ++length) region += digits.substr(0, length) + ' ';
  for (int length = 1; length <= 19; ++length) {
    region += length < 19 ? std::string(length, '9') : std::to_string(INT64_MAX);
    region += runs[length % 4];
  }
  return region;
}

class ListFileBufferEnd : public ::testing::Test {
 protected:
  ScopedTempDir dir_;
};

TEST_F(ListFileBufferEnd, ReadsNumbersOfEveryLengthSplitAtEveryDigit) {
  const std::string region = every_length_region();
  const Reading want = reference_read(region, 0);
  ASSERT_EQ(want.numbers.size(), 38u);
  ASSERT_EQ(want.numbers.back().value, INT64_MAX);
  sweep_prefix_end(dir_, {region, 0, region.size()});
  sweep_stream_end(dir_, {region, 0, region.size()});
}

// A number the reader must refuse, after seven numbers. The buffer ends
// sweep from just before it, where the fast path meets it whole, to just
// after it.
struct RefusedCase {
  const char* name;
  const char* text;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class ListFileRefused : public ::testing::TestWithParam<RefusedCase> {
 protected:
  ScopedTempDir dir_;
};

TEST_P(ListFileRefused, EndsTheProgramWhereverTheNumberLies) {
  const std::string lead = "101 202 303 404 505 606 707 ";
  const std::string token = GetParam().text;
  const std::string region = lead + token + " 808 909 1111 2222 3333 4444 ";
  const Reading want = reference_read(region, 0);
  ASSERT_EQ(want.status, kExitFiles);
  ASSERT_EQ(want.numbers.size(), 7u);
  const Sweep sweep{region, lead.size() - 1, lead.size() + token.size() + 1};
  sweep_prefix_end(dir_, sweep);
  sweep_stream_end(dir_, sweep);
}

INSTANTIATE_TEST_SUITE_P(
    ListFileNumbers, ListFileRefused,
    ::testing::Values(RefusedCase{"TwoToThe63", "9223372036854775808"},
                      RefusedCase{"AboveByTheLastButOneDigit", "9223372036854775810"},
                      RefusedCase{"NineteenNines", "9999999999999999999"},
                      RefusedCase{"TwentyDigits", "10000000000000000000"},
                      // 2^64 + 5, which 64 unsigned bits would take for 5.
                      RefusedCase{"TwoToThe64Plus5", "18446744073709551621"},
                      RefusedCase{"Zero", "0"}, RefusedCase{"SixteenZeros", "0000000000000000"},
                      RefusedCase{"LetterAfterThirteenDigits", "1234567890123x"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Whole lists -----------------------------------------------------------------

struct LargeCase {
  const char* name;
  Spacing spacing;
  int64_t bytes;
};

void PrintTo(const LargeCase& c, std::ostream* out) { *out << c.name; }

class ListFileLarge : public ::testing::TestWithParam<LargeCase> {
 protected:
  ScopedTempDir dir_;
};

// Counts, for each length, the numbers that end beyond the prefix.
std::vector<int> lengths_beyond_prefix(const Reading& reading) {
  std::vector<int> counts(21, 0);
  for (const Number& n : reading.numbers) {
    if (n.end > kPrefix) ++counts[std::to_string(n.value).size()];
  }
  return counts;
}

TEST_P(ListFileLarge, ReadsEveryNumberAndOffsetToTheEnd) {
  std::mt19937_64 rng(3);
  const std::string text = numbers_text(static_cast<size_t>(GetParam().bytes), rng,
                                        GetParam().spacing);
  dir_.write(kListPath, text);
  const Reading want = reference_read(text, 0);
  ASSERT_EQ(want.end, static_cast<int64_t>(text.size()));
  std::vector<int> lengths = lengths_beyond_prefix(want);
  for (int length = 1; length <= 19; ++length) ASSERT_GT(lengths[length], 1000) << length;
  ListFile list(ListFile::Mode::read_only, dir_.store());
  EXPECT_TRUE(same_reading(list_read(list), want));
}

INSTANTIATE_TEST_SUITE_P(
    ListFileSpacings, ListFileLarge,
    ::testing::Values(LargeCase{"SingleBlanks", Spacing::single_blanks, 4 * kPrefix + 777},
                      LargeCase{"WhiteSpaceRuns", Spacing::white_space_runs, 3 * kPrefix + 12345}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Seeks -----------------------------------------------------------------------

// The end of the last number that ends at or before `offset` (0 when none):
// an offset that tell() gives and seek() takes back.
int64_t number_end_before(const Reading& reading, int64_t offset) {
  auto after = std::upper_bound(reading.numbers.begin(), reading.numbers.end(), offset,
                                [](int64_t o, const Number& n) { return o < n.end; });
  return after == reading.numbers.begin() ? 0 : std::prev(after)->end;
}

TEST(ListFileSeek, ReadsOnFromOffsetsInsideAndBeyondThePrefix) {
  ScopedTempDir dir;
  std::mt19937_64 rng(5);
  const std::string text = numbers_text(3 * kPrefix + 4321, rng, Spacing::white_space_runs);
  dir.write(kListPath, text);
  const Reading whole = reference_read(text, 0);
  const int64_t far = 2 * kPrefix + 500000;
  // In this order on one reader: each seek finds the buffers the earlier
  // ones left (the prefix, then the streaming buffer read at `far`).
  const struct {
    const char* name;
    int64_t near;
  } targets[] = {{"Start", 0},
                 {"InsidePrefix", 300000},
                 {"JustBeforePrefixEnd", kPrefix - 1},
                 {"JustAfterPrefixEnd", kPrefix + 1},
                 {"FarBeyondPrefix", far},
                 {"BackInsideTheStreamBuffer", far + 10000},
                 {"NearTheStreamBufferEnd", far + kStream - 100},
                 {"BackIntoThePrefix", 5000},
                 {"EndOfTheList", static_cast<int64_t>(text.size())},
                 {"FromTheEndBackBeyondThePrefix", kPrefix + kStream + 1},
                 {"PrefixEndOnceMore", kPrefix - 1}};
  ListFile list(ListFile::Mode::read_only, dir.store());
  for (const auto& target : targets) {
    const int64_t offset = number_end_before(whole, target.near);
    list.seek(offset);
    EXPECT_TRUE(same_reading(list_read(list, 2000),
                             reference_read(text, static_cast<size_t>(offset), 0, 2000)))
        << target.name << ", seek to " << offset;
  }
}

// --- Appends ---------------------------------------------------------------------

struct AppendCase {
  const char* name;
  int64_t initial_bytes;  // the list before the appends
  int rounds;
  int per_round;  // numbers appended in each round
  bool flush;     // flushed before the reader goes on, or left pending
  int lag;        // numbers the reader leaves unread after each round
};

void PrintTo(const AppendCase& c, std::ostream* out) { *out << c.name; }

class ListFileAppend : public ::testing::TestWithParam<AppendCase> {
 protected:
  ScopedTempDir dir_;
};

// Reads on to the end of the list, or to `lag` numbers before its end.
void read_up_to(ListFile& list, Reading& got, size_t listed, int lag) {
  if (lag == 0) {
    read_on(list, got);
  } else {
    read_on(list, got, listed - static_cast<size_t>(lag) - got.numbers.size());
  }
}

// Appends `count` random numbers to the list and to the text it should hold.
void append_numbers(ListFile& list, int count, std::mt19937_64& rng, std::string& text) {
  for (int i = 0; i < count; ++i) {
    int64_t value = random_number(rng);
    list.append(value);
    text += std::to_string(value) + ' ';
  }
}

TEST_P(ListFileAppend, ReaderSeesTheAppendsWhenItReachesThem) {
  const AppendCase& c = GetParam();
  std::mt19937_64 rng(9);
  std::string text = numbers_text(static_cast<size_t>(c.initial_bytes), rng);
  dir_.write(kListPath, text);
  dir_.write(kHeaderPath, "1 2");
  size_t listed = reference_read(text, 0).numbers.size();
  Reading got;
  {
    ListFile list(ListFile::Mode::read_append, dir_.store());
    read_up_to(list, got, listed, c.lag);
    for (int round = 0; round < c.rounds; ++round) {
      append_numbers(list, c.per_round, rng, text);
      listed += static_cast<size_t>(c.per_round);
      if (c.flush) list.flush();
      ASSERT_EQ(dir_.read(kListPath)->size() < text.size(), !c.flush) << "pending appends";
      read_up_to(list, got, listed, c.lag);
    }
    read_on(list, got);
  }
  EXPECT_TRUE(same_reading(got, reference_read(text, 0)));
  EXPECT_EQ(got.numbers.size(), listed);
  EXPECT_TRUE(dir_.read(kListPath) == text) << "liste1.txt is not the list and its appends";
}

INSTANTIATE_TEST_SUITE_P(
    ListFilePositions, ListFileAppend,
    ::testing::Values(AppendCase{"SmallListPending", 200, 3, 40, false, 0},
                      AppendCase{"SmallListFlushedReaderBehind", 200, 3, 40, true, 5},
                      AppendCase{"AcrossPrefixEndPending", kPrefix - 30, 4, 30, false, 0},
                      AppendCase{"AcrossPrefixEndFlushed", kPrefix - 30, 4, 30, true, 0},
                      AppendCase{"AcrossPrefixEndReaderBehind", kPrefix - 30, 4, 30, false, 3},
                      AppendCase{"ListOfExactlyThePrefix", kPrefix, 2, 50, false, 0},
                      // More than the 64 KiB of pending appends: some reach the file alone.
                      AppendCase{"MoreThanThePendingBuffer", kPrefix + 70000, 2, 9000, false, 0},
                      AppendCase{"BeyondStreamBufferEndFlushedReaderBehind", kPrefix + kStream + 5,
                                 3, 500, true, 7}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
