// Reading the recorded primes with their ranks: by offset in a list of
// canonical layout, from the start in any other.
#include "listing/ranked_reader.h"

#include <algorithm>

#include "core/machine_prime.h"
#include "primelist/checked_reading.h"
#include "primelist/list_file.h"
#include "primelist/rank_offset.h"

RankedReader::RankedReader(ListFile& list, int64_t count) : list_(list), count_(count) {}

void RankedReader::advance() {
  const int64_t start = list_.tell();
  prime_ = list_.next_listed();
  ++rank_;
  int64_t expected = reference_->next();
  if (prime_ != expected && from_neighbour_) {
    // The neighbour the check started from may be the wrong number: only the
    // sieve placed by rank may say which one is.
    reference_.emplace(rank_);
    from_neighbour_ = false;
    expected = reference_->next();
  }
  if (prime_ != expected) prime_ = CheckedReading(list_).mend(start, rank_, prime_, expected);
}

void RankedReader::rewind() {
  list_.seek(0);
  rank_ = 0;
  reference_.emplace(1);
  from_neighbour_ = false;
}

void RankedReader::seek_rank(int64_t rank) {
  const int64_t before = rank > 1 ? prime_at(rank - 1) : 0;
  list_.seek(rank_offset(rank));
  rank_ = rank - 1;
  from_neighbour_ = before > 1 && is_prime_64(static_cast<uint64_t>(before));
  if (from_neighbour_) {
    reference_.emplace(rank, before);
  } else {
    reference_.emplace(rank);
  }
}

int64_t RankedReader::prime_at(int64_t rank) {
  list_.seek(rank_offset(rank));
  return list_.next_listed();
}

int64_t RankedReader::rank_at_most(int64_t bound) {
  if (!list_.canonical()) {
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
  // The search read numbers unchecked; the answer is right when the two
  // primes around the bound are, which reading them checks (and heals).
  seek_rank(std::max<int64_t>(low, 1));
  bool right = true;
  while (rank_ < std::min(low + 1, count_)) {
    advance();
    right = right && (rank_ == low ? prime_ <= bound : prime_ > bound);
  }
  return right ? low : rank_at_most(bound);  // a number was healed: search again
}

void RankedReader::go_to_rank(int64_t rank) {
  if (list_.canonical()) {
    if (rank != rank_ + 1 || !reference_) seek_rank(rank);
  } else if (rank_ == 0 || rank_ > rank) {
    rewind();
  }
  while (rank_ < rank) advance();
}

void RankedReader::go_to_last_at_most(int64_t bound) { go_to_rank(rank_at_most(bound)); }

void RankedReader::go_to_first_at_least(int64_t bound) { go_to_rank(rank_at_most(bound - 1) + 1); }
