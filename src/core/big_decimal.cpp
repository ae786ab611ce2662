// Conversions a chunk of 18 digits at a time (10^18 fits in a signed machine
// word, as NTL's operations with a machine integer want it), with a look for
// an interruption every 64 chunks: numbers of up to about a thousand digits
// convert without one.
#include "core/big_decimal.h"

#include <algorithm>
#include <charconv>

#include "core/signals.h"

namespace {

constexpr size_t kChunkDigits = 18;
constexpr long kChunkBase = 1000000000000000000L;  // 10^18
constexpr size_t kChunksBetweenPolls = 64;

long chunk_value(std::string_view digits) {
  long value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

NTL::ZZ big_from_decimal(std::string_view digits) {
  // The first chunk takes what is left over, so that the others are whole.
  size_t first = digits.size() % kChunkDigits;
  if (first == 0) first = kChunkDigits;
  NTL::ZZ value(chunk_value(digits.substr(0, first)));
  size_t chunks = 0;
  for (size_t pos = first; pos < digits.size(); pos += kChunkDigits) {
    if (++chunks % kChunksBetweenPolls == 0) signals::poll();
    NTL::mul(value, value, kChunkBase);
    NTL::add(value, value, chunk_value(digits.substr(pos, kChunkDigits)));
  }
  return value;
}

std::string big_to_decimal(const NTL::ZZ& n) {
  if (NTL::sign(n) < 0) {
    std::string text(1, '-');
    text += big_to_decimal(-n);
    return text;
  }
  char word[20];
  if (NTL::NumBits(n) <= 64) {
    return std::string(word, std::to_chars(word, word + sizeof word, NTL::to_ulong(n)).ptr);
  }
  // The chunks from the lowest, each written backwards with its zeros.
  std::string text;
  NTL::ZZ rest = n;
  size_t chunks = 0;
  while (NTL::NumBits(rest) > 64) {
    if (++chunks % kChunksBetweenPolls == 0) signals::poll();
    long chunk = NTL::DivRem(rest, rest, kChunkBase);
    for (size_t i = 0; i < kChunkDigits; ++i, chunk /= 10) {
      text += static_cast<char>('0' + chunk % 10);
    }
  }
  std::string high(word, std::to_chars(word, word + sizeof word, NTL::to_ulong(rest)).ptr);
  std::reverse(text.begin(), text.end());
  return high + text;
}
