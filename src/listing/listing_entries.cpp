// Listing entries by addition, a bounded run of them at a time in the
// console's buffer.
#include "listing/listing_entries.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kBreak[] = " \n \n \n ";
constexpr char kOpen[] = "   [ ";
constexpr char kMiddle[] = " : ";
constexpr char kClose[] = " ] ";

// Text before the prime's digits: the break, the opening and the rank (at
// most 19 digits for a signed 64-bit value), the middle.
constexpr size_t kEntryBytes = sizeof kBreak - 1 + sizeof kOpen - 1 + 19 + sizeof kMiddle - 1 + 19 +
                               sizeof kClose - 1;
constexpr size_t kEntriesAtOnce = (console::Writer::kRoom - DecimalCounter::kSlack) / kEntryBytes;

template <size_t N>
char* put_text(char* out, const char (&text)[N]) {
  std::memcpy(out, text, N - 1);
  return out + (N - 1);
}

}  // namespace

ListingEntries::ListingEntries(console::Writer& out, int64_t rank, int64_t last)
    : out_(out), rank_(static_cast<uint64_t>(rank)), prime_(static_cast<uint64_t>(last)),
      last_(static_cast<uint64_t>(last)), until_break_(static_cast<int>(100 - (rank - 1) % 100)) {}

void ListingEntries::show(const uint64_t* primes, size_t count) {
  while (count > 0) {
    const size_t n = std::min(count, kEntriesAtOnce);
    char* out = out_.room(n * kEntryBytes + DecimalCounter::kSlack);
    for (size_t i = 0; i < n; ++i) out = put_entry(out, primes[i]);
    out_.wrote(out);
    primes += n;
    count -= n;
  }
}

char* ListingEntries::put_entry(char* out, uint64_t prime) {
  if (--until_break_ == 0) {
    out = put_text(out, kBreak);
    until_break_ = 100;
  }
  rank_.add(1);
  prime_.add(static_cast<uint32_t>(prime - last_));
  last_ = prime;
  out = put_text(out, kOpen);
  out = rank_.put(out);
  out = put_text(out, kMiddle);
  out = prime_.put(out);
  return put_text(out, kClose);
}
