// A reader over the text, one function per level of precedence. No level
// calls itself: sums and products are loops, and a tower of powers is read
// whole and then raised from the right, so that no input, however long, can
// exhaust the stack. Sizes are checked before each product and power, so
// that a short expression such as 9^9^9 is refused at once instead of
// filling the memory.
#include "core/integer_expression.h"

#include <vector>

#include "core/big_decimal.h"
#include "core/number_text.h"

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<NTL::ZZ> whole() {
    std::optional<NTL::ZZ> value = sum();
    skip_blanks();
    if (!value || pos_ != text_.size()) return std::nullopt;
    return value;
  }

  // Whether the last refusal was a value past the size bound.
  bool too_large() const { return too_large_; }

 private:
  // Refuses a value past the size bound.
  std::nullopt_t beyond_bound() {
    too_large_ = true;
    return std::nullopt;
  }

  void skip_blanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

  // The next character after blanks, consumed when it is `c`.
  bool take(char c) {
    skip_blanks();
    if (pos_ == text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  std::optional<NTL::ZZ> sum() {
    std::optional<NTL::ZZ> value = product();
    while (value) {
      const bool plus = take('+');
      if (!plus && !take('-')) break;
      std::optional<NTL::ZZ> term = product();
      if (!term) return std::nullopt;
      if (plus) {
        *value += *term;
      } else {
        *value -= *term;
      }
      if (NTL::NumBits(*value) > kMaxExpressionBits) return beyond_bound();
    }
    return value;
  }

  std::optional<NTL::ZZ> product() {
    std::optional<NTL::ZZ> value = power();
    while (value && take('*')) {
      std::optional<NTL::ZZ> factor = power();
      if (!factor) return std::nullopt;
      if (NTL::NumBits(*value) + NTL::NumBits(*factor) > kMaxExpressionBits + 1) {
        return beyond_bound();
      }
      *value *= *factor;
    }
    return value;
  }

  // A tower of terms, raised from the right: 2^3^2 is 2^9. Its terms are
  // read from the left, their places kept; then each base, read again, is
  // raised to the value of what follows it.
  std::optional<NTL::ZZ> power() {
    std::vector<size_t> bases;
    std::optional<NTL::ZZ> value;
    for (;;) {
      const size_t start = pos_;
      value = number();
      if (!value || !take('^')) break;
      bases.push_back(start);
    }
    const size_t end = pos_;
    while (value && !bases.empty()) {
      pos_ = bases.back();
      bases.pop_back();
      const std::optional<NTL::ZZ> base = number();
      value = raised(*base, *value);
    }
    pos_ = end;
    return value;
  }

  // base^exponent, when it stays within the size bound.
  std::optional<NTL::ZZ> raised(const NTL::ZZ& base, const NTL::ZZ& exponent) {
    if (NTL::IsZero(exponent) || NTL::IsOne(base) || NTL::IsZero(base)) {
      return NTL::IsZero(exponent) ? NTL::ZZ(1) : base;
    }
    // base^exponent has more than (bits(base) - 1) * exponent bits, so
    // beyond this exponent it is surely too large; below, it is at most
    // about twice the bound before the exact check.
    const long bits = NTL::NumBits(base) - 1;  // base >= 2 here: at least 1
    if (exponent > (kMaxExpressionBits - 1) / bits) return beyond_bound();
    NTL::ZZ value = NTL::power(base, NTL::to_long(exponent));
    if (NTL::NumBits(value) > kMaxExpressionBits) return beyond_bound();
    return value;
  }

  // Digits, and "e" and digits after them: 1e12 is 1 * 10^12.
  std::optional<NTL::ZZ> number() {
    skip_blanks();
    std::optional<NTL::ZZ> mantissa = digits();
    if (!mantissa || pos_ == text_.size() || (text_[pos_] != 'e' && text_[pos_] != 'E')) {
      return mantissa;
    }
    ++pos_;
    std::optional<NTL::ZZ> exponent = digits();
    if (!exponent) return std::nullopt;
    if (NTL::IsZero(*mantissa)) return mantissa;  // 0e999999999 is 0
    std::optional<NTL::ZZ> scale = raised(NTL::ZZ(10), *exponent);
    if (!scale) return std::nullopt;
    if (NTL::NumBits(*mantissa) + NTL::NumBits(*scale) > kMaxExpressionBits + 1) {
      return beyond_bound();
    }
    return *mantissa * *scale;
  }

  // A run of decimal digits, right where the reader stands.
  std::optional<NTL::ZZ> digits() {
    const size_t start = pos_;
    while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
    if (pos_ == start) return std::nullopt;
    // Digits alone are at most about 3.3 bits each: refused before the
    // conversion when even their count says too many.
    if (static_cast<long>(pos_ - start) > kMaxExpressionBits / 3 + 1) return beyond_bound();
    NTL::ZZ value = big_from_decimal(text_.substr(start, pos_ - start));
    if (NTL::NumBits(value) > kMaxExpressionBits) return beyond_bound();
    return value;
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool too_large_ = false;
};

}  // namespace

std::optional<NTL::ZZ> evaluate_expression(std::string_view text, ExpressionFault* fault) {
  Reader reader(text);
  std::optional<NTL::ZZ> value = reader.whole();
  if (!value && fault != nullptr) {
    *fault = reader.too_large() ? ExpressionFault::too_large : ExpressionFault::malformed;
  }
  return value;
}
