// facteurs N...: each number's prime factors, each repeated as often as it
// divides the number, in the format of coreutils' factor ("360: 2 2 2 3 3
// 5"), from the factorisation of [1] (factor/factorise.h): with --etendre
// the list grows as the walk of [1] grows it, without it is left alone.
// Without a number on the command line, the numbers come from standard
// input, one a line. As with factor, a number that is refused (on the
// command line or on a line of the input) is named on standard error and
// the others are answered; the status is then 64.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "command/number_argument.h"
#include "command/preparers.h"
#include "core/program_end.h"
#include "factor/factorise.h"
#include "primelist/list_file.h"
#include "ui/console.h"

namespace {

// Where the factors come from: the library in the program's own process
// (LocalFactoring) alone, or with the list grown as the walk of [1] grows
// it, up to `ceiling`.
class Factoring {
 public:
  Factoring(console::Console& console, const ListStore& store, bool extend, int64_t ceiling)
      : console_(console), ceiling_(ceiling) {
    if (extend) list_.emplace(ListFile::Mode::read_append, store);
  }

  // Answers one number on its line.
  void answer(const NTL::ZZ& n) {
    std::optional<Factorisation> done;
    if (list_) done = factorise(console_, *list_, n, ceiling_, &local_);
    const std::vector<BigPrimePower> factors = done ? done->factors
                                                    : search_factors(console_, n, &local_);
    console::Writer& out = console_.out();
    out << n << ':';
    for (const BigPrimePower& power : factors) {
      for (long i = 0; i < power.exponent; ++i) out << ' ' << power.prime;
    }
    out << '\n';
    if (done) tell_ceiling(console_, *done);
  }

  // Answers the number of `text`, or names it on standard error; false
  // when it is refused.
  bool answer(std::string_view text) {
    Argued<NTL::ZZ> argued = big_argument(text, 1);
    if (const std::string* sentence = std::get_if<std::string>(&argued)) {
      console_.out().flush();
      console::say("premiers : facteurs : " + *sentence);
      return false;
    }
    answer(std::get<NTL::ZZ>(argued));
    return true;
  }

 private:
  console::Console& console_;
  std::optional<ListFile> list_;
  int64_t ceiling_;
  LocalFactoring local_;
};

// Whether `line` holds nothing but blanks.
bool blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// The numbers of standard input; 64 when a line was refused.
int answer_input(console::Console& console, Factoring& factoring) {
  int status = 0;
  std::string line;
  while (console.read_record(line)) {
    if (!blank(line) && !factoring.answer(line)) status = kExitUsage;
  }
  return status;
}

}  // namespace

Prepared prepare_facteurs(const CommandRequest& request) {
  std::vector<std::string> texts(request.arguments.begin(), request.arguments.end());
  return CommandRun([texts, extend = request.extend, ceiling = request.ceiling](
                        console::Console& console, const ListStore& store) {
    Factoring factoring(console, store, extend, ceiling);
    if (texts.empty()) return answer_input(console, factoring);
    int status = 0;
    for (const std::string& text : texts) {
      if (!factoring.answer(std::string_view(text))) status = kExitUsage;
    }
    return status;
  });
}
