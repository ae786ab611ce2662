// Sequential reading of the recorded primes with their ranks.
#include "listing/ranked_reader.h"

#include "primelist/list_file.h"

RankedReader::RankedReader(ListFile& list) : list_(list) {
  list_.seek(0);
  advance();
}

void RankedReader::advance() {
  prime_ = list_.next_listed();
  ++rank_;
}

void RankedReader::advance_to_rank(int64_t rank) {
  while (rank_ < rank) advance();
}

void RankedReader::advance_to_value(int64_t bound) {
  while (prime_ < bound) advance();
}
