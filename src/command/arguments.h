// Reading a command's arguments in turn: the first refusal is kept, and the
// command is refused with it once they are all read.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Arguments {
 public:
  explicit Arguments(const std::vector<std::string_view>& texts) : texts_(texts) {}
  size_t size() const { return texts_.size(); }
  // The argument `i` as a machine number from `least` to `most` (0 when refused).
  int64_t machine(size_t i, int64_t least, int64_t most);
  // The argument `i` as a number of any size, at least `least` (0 when refused).
  NTL::ZZ big(size_t i, long least);
  // Refuses a pair of bounds given in decreasing order.
  void ordered(bool in_order);
  // The sentence that refuses the arguments, if any.
  const std::optional<std::string>& refusal() const { return refusal_; }

 private:
  void refuse(std::string sentence);

  const std::vector<std::string_view>& texts_;
  std::optional<std::string> refusal_;
};
