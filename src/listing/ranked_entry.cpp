// The printed forms of a prime with its rank.
#include "listing/ranked_entry.h"

#include "ui/console.h"

void print_entry(int64_t rank, int64_t prime) {
  console::out() << "   [ " << rank << " : " << prime << " ] ";
}

void print_listing_entry(int64_t rank, int64_t prime) {
  if ((rank - 1) % 100 == 0) console::out() << " \n \n \n ";
  print_entry(rank, prime);
}

void print_single(int64_t rank, int64_t prime) {
  console::out() << " \n \n \t [ " << rank << " : " << prime << " ] ";
}
