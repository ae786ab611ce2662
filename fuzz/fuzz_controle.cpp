// libFuzzer target for controle, run in-process through Console::redirect.
// The first byte picks the mode, whether "*" is offered, whether 0 is
// refused (xn) and the "=" (un) the caller holds from an earlier call; the other bytes are the
// console input, closed by the line "1" that every mode accepts. Each line is judged again here by
// a separate reading of the rules, with big integers for the value ranges, and controle must agree:
// the same line accepted, the same results, one prompt per line read.
#include <NTL/ZZ.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/console.h"
#include "ui/controle.h"

namespace {

constexpr const char* kPrompt = " \n \t ? : ";
constexpr int kModes[] = {1, 4, 6, 7, 8, 9, 10, 11};

// What a call leaves in the values its mode does not accept.
constexpr int64_t kUntouched = 0;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_controle: %s\n", what);
  std::abort();
}

void require(bool ok, const char* what) {
  if (!ok) fail(what);
}

// The lines as the console hands them over: split at line feeds, one final
// carriage return removed.
std::vector<std::string> lines_of(std::string_view input) {
  std::vector<std::string> lines;
  while (!input.empty()) {
    size_t end = input.find('\n');
    std::string line(input.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  return lines;
}

// "0", or `signs` (one optional character of it) then digits not starting with 0.
std::optional<NTL::ZZ> number_of(std::string_view line, std::string_view signs) {
  if (line == "0") return NTL::ZZ(0);
  bool negative = false;
  if (!line.empty() && signs.find(line[0]) != std::string_view::npos) {
    negative = line[0] == '-';
    line.remove_prefix(1);
  }
  if (line.empty() || line[0] == '0' ||
      line.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  NTL::ZZ value = NTL::conv<NTL::ZZ>(std::string(line).c_str());
  return negative ? NTL::ZZ(-value) : value;
}

bool fits_int64(const NTL::ZZ& value) {
  NTL::ZZ limit = NTL::power2_ZZ(63);
  return value < limit && value >= -limit;
}

// What the rules expect of a call on `lines`.
struct Expected {
  size_t line;                    // index of the line that ends the call
  std::string entree;             // that line as controle leaves it
  std::optional<NTL::ZZ> number;  // value of a number mode
  int choice = kUntouched;        // valeur2 of a choice mode
  bool un = false;
  bool voir = false;
};

// Whether `line` (its "=" already removed in mode 7) is accepted by `mode`.
bool accepts(int mode, const std::string& line, int xn_flag, Expected& expected) {
  if (line.empty()) return false;
  switch (mode) {
    case 1:
    case 6:
    case 8:
    case 10: {
      char highest = mode == 1 ? '1' : mode == 10 ? '3' : '5';
      if (line.size() != 1 || line[0] < '0' || line[0] > highest) return false;
      expected.choice = line[0] - '0';
      return true;
    }
    case 7:
      expected.number = number_of(line, "+-");
      return expected.number && fits_int64(*expected.number);
    default:  // 4, 9, 11
      expected.number = number_of(line, "+");
      if (!expected.number || (xn_flag == 1 && *expected.number == 0)) return false;
      return mode == 9 || fits_int64(*expected.number);
  }
}

Expected expect(int mode, const std::vector<std::string>& lines, bool browse_offered, int xn_flag,
                bool un_before) {
  Expected expected{};
  expected.un = un_before;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    expected.line = i;
    expected.entree = line;
    if (mode == 7 && line == "*" && browse_offered) {
      expected.voir = true;
      expected.number.reset();
      return expected;
    }
    if (mode == 7 && !line.empty() && line[0] == '=') {
      expected.un = true;
      line.erase(0, 1);
      expected.entree = line;
    }
    if (accepts(mode, line, xn_flag, expected)) return expected;
  }
  fail("the closing line \"1\" was refused by the rules");
}

void check(int mode, const Expected& expected, const Accepted& accepted,
           const std::string& output) {
  std::string prompts;
  for (size_t i = 0; i <= expected.line; ++i) prompts += kPrompt;
  require(output == prompts, "the prompt was not written once per line read");
  require(accepted.entree == expected.entree, "entree is not the line accepted");
  require(accepted.voir == expected.voir, "voir differs");
  require(accepted.un == expected.un, "un differs");
  require(accepted.valeur2 == expected.choice, "valeur2 differs");
  bool big = mode == 9 && expected.number;
  bool small = mode != 9 && expected.number;
  require(big ? accepted.valeur0 == *expected.number : accepted.valeur0 == kUntouched,
          "valeur0 differs");
  require(small ? NTL::ZZ(accepted.valeur) == *expected.number : accepted.valeur == kUntouched,
          "valeur differs");
}

// valtest on every byte: 1 and the value for the twelve characters, else 0.
void check_valtest(std::string_view bytes) {
  for (char c : bytes) {
    int64_t value = 99;
    int result = valtest(c, value);
    bool digit = c >= '0' && c <= '9';
    bool sign = c == '+' || c == '-';
    int64_t expected = digit ? c - '0' : c == '+' ? 1 : c == '-' ? -1 : 0;
    require(result == ((digit || sign) ? 1 : 0) && value == expected, "valtest differs");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t setup = data[0];
  const int mode = kModes[setup % 8];
  const bool browse_offered = ((setup >> 3) & 1) == 1;
  const int xn_flag = (setup >> 4) & 1;
  // The "=" the caller holds from an earlier call of mode 7.
  const bool un_before = ((setup >> 5) & 1) == 1;
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  check_valtest(input);
  input += "\n1\n";

  std::string output;
  console::Console console;
  console.redirect(input, &output);
  const Accepted accepted = controle(console, static_cast<Mode>(mode), kPrompt,
                                     xn_flag == 1 ? Zero::refused : Zero::accepted,
                                     browse_offered ? Browse::offered : Browse::refused, un_before);
  console.redirect({}, nullptr);

  check(mode, expect(mode, lines_of(input), browse_offered, xn_flag, un_before), accepted, output);
  return 0;
}
