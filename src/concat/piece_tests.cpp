// A piece below the square of the last listed prime cannot extend the list:
// some listed prime exceeds its root, so its walk ends within the list and
// gives plain primality. Only the other pieces need a walk, and theirs is
// the walk prem makes, so the list and its header grow exactly as they would
// with a walk for every piece.
#include "concat/piece_tests.h"

PieceTests::PieceTests(PieceTesting testing, PrimeTests& walks, uint64_t largest_piece)
    : testing_(testing), walks_(walks),
      sieved_(testing == PieceTesting::walk_to_extend ? largest_piece : 0) {
  follow_the_list();
}

bool PieceTests::is_prime(const NTL::ZZ& value) {
  if (NTL::NumBits(value) <= 64) return is_prime(NTL::to_ulong(value));
  return walks_.is_prime(value);
}

bool PieceTests::walk(uint64_t value) {
  NTL::ZZ big;
  NTL::conv(big, static_cast<unsigned long>(value));
  bool prime = walks_.is_prime(big);
  follow_the_list();
  return prime;
}

// Moves the bound of the pieces decided without a walk to the square of the
// last prime known to be listed.
void PieceTests::follow_the_list() {
  if (testing_ == PieceTesting::walk_every_piece) return;
  const auto last = static_cast<uint64_t>(walks_.known().last);
  decided_below_ = last > UINT32_MAX ? UINT64_MAX : last * last;
}
