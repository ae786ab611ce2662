// facteurs N...: each number's prime factors, each repeated as often as it
// divides the number, in the format of coreutils' factor ("360: 2 2 2 3 3
// 5"), from the factorisation of [1] (factor/factorise.h). Without a number
// on the command line, the numbers come from standard input, one a line; a
// line that is not a number is refused on standard error and the others
// are answered.
#include <string>
#include <variant>
#include <vector>

#include "command/arguments.h"
#include "command/number_argument.h"
#include "command/preparers.h"
#include "core/program_end.h"
#include "factor/factorise.h"
#include "primelist/list_file.h"
#include "ui/console.h"

namespace {

void answer(ListFile& list, const NTL::ZZ& n, int64_t ceiling) {
  const Factorisation done = factorise(list, n, ceiling);
  console::Writer& out = console::out();
  out << n << ':';
  for (const BigPrimePower& power : done.factors) {
    for (long i = 0; i < power.exponent; ++i) out << ' ' << power.prime;
  }
  out << '\n';
  tell_ceiling(done);
}

// Whether `line` holds nothing but blanks.
bool blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// The numbers of standard input; 64 when a line was refused.
int answer_input(ListFile& list, int64_t ceiling) {
  int status = 0;
  std::string line;
  while (console::read_record(line)) {
    if (blank(line)) continue;
    Argued<NTL::ZZ> argued = big_argument(line, 1);
    if (const std::string* sentence = std::get_if<std::string>(&argued)) {
      console::out().flush();
      console::say("premiers : facteurs : " + *sentence);
      status = kExitUsage;
      continue;
    }
    answer(list, std::get<NTL::ZZ>(argued), ceiling);
  }
  return status;
}

}  // namespace

Prepared prepare_facteurs(const CommandRequest& request) {
  Arguments arguments(request.arguments);
  std::vector<NTL::ZZ> numbers;
  for (size_t i = 0; i < arguments.size(); ++i) numbers.push_back(arguments.big(i, 1));
  if (arguments.refusal()) return *arguments.refusal();
  const int64_t ceiling = request.ceiling;
  return CommandRun([numbers, ceiling](const ListStore& store) {
    ListFile list(ListFile::Mode::read_append, store);
    if (numbers.empty()) return answer_input(list, ceiling);
    for (const NTL::ZZ& n : numbers) answer(list, n, ceiling);
    return 0;
  });
}
