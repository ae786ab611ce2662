// Reading the recorded primes with their ranks: by offset in a list of
// canonical layout, from the start in any other.
#include "listing/ranked_reader.h"

#include "primelist/list_file.h"
#include "primelist/rank_offset.h"

RankedReader::RankedReader(ListFile& list, int64_t count) : list_(list), count_(count) {}

void RankedReader::advance() {
  prime_ = list_.next_listed();
  ++rank_;
}

void RankedReader::rewind() {
  list_.seek(0);
  rank_ = 0;
}

int64_t RankedReader::prime_at(int64_t rank) {
  list_.seek(rank_offset(rank));
  return list_.next_listed();
}

int64_t RankedReader::rank_at_most(int64_t bound) {
  if (!canonical_layout()) {
    rewind();
    while (rank_ < count_) {
      advance();
      if (prime_ > bound) return rank_ - 1;
    }
    return count_;
  }
  // The prime of rank `low` is not above the bound, that of rank `high` is.
  int64_t low = 0;
  int64_t high = count_ + 1;
  while (high - low > 1) {
    int64_t middle = low + (high - low) / 2;
    if (prime_at(middle) <= bound) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

void RankedReader::go_to_rank(int64_t rank) {
  if (canonical_layout()) {
    list_.seek(rank_offset(rank));
    rank_ = rank - 1;
  } else if (rank_ == 0 || rank_ > rank) {
    rewind();
  }
  while (rank_ < rank) advance();
}

void RankedReader::go_to_last_at_most(int64_t bound) { go_to_rank(rank_at_most(bound)); }

void RankedReader::go_to_first_at_least(int64_t bound) { go_to_rank(rank_at_most(bound - 1) + 1); }
