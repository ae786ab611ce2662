// The printed forms of a prime with its rank.
#include "listing/ranked_entry.h"

void print_entry(console::Writer& out, int64_t rank, int64_t prime) {
  out << "   [ " << rank << " : " << prime << " ] ";
}

void print_listing_entry(console::Writer& out, int64_t rank, int64_t prime) {
  if ((rank - 1) % 100 == 0) out << " \n \n \n ";
  print_entry(out, rank, prime);
}

void print_single(console::Writer& out, int64_t rank, int64_t prime) {
  out << " \n \n \t [ " << rank << " : " << prime << " ] ";
}
