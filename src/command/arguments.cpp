/*
 * Turns a command's texts into checked numbers: a refused text yields 0 and leaves its sentence in
 * refusal_, so a preparer can read them all before testing refusal() once.
 */
#include "command/arguments.h"

#include <variant>

#include "command/number_argument.h"

void Arguments::refuse(std::string sentence) {
  // A refused second bound reads as 0 and may look decreasing to ordered(), but its own sentence
  // stays.
  if (!refusal_) refusal_ = std::move(sentence);
}

int64_t Arguments::machine(size_t i, int64_t least, int64_t most) {
  Argued<int64_t> argued = machine_argument(texts_[i], least, most);
  if (std::string* sentence = std::get_if<std::string>(&argued)) {
    refuse(std::move(*sentence));
    return 0;
  }
  return std::get<int64_t>(argued);
}

NTL::ZZ Arguments::big(size_t i, long least) {
  Argued<NTL::ZZ> argued = big_argument(texts_[i], least);
  if (std::string* sentence = std::get_if<std::string>(&argued)) {
    refuse(std::move(*sentence));
    return NTL::ZZ(0);
  }
  return std::move(std::get<NTL::ZZ>(argued));
}

void Arguments::ordered(bool in_order) {
  if (!in_order) {
    refuse("les bornes " + quoted(texts_[0]) + " et " + quoted(texts_[1]) +
           " sont dans l'ordre decroissant : la plus petite vient d'abord.");
  }
}
