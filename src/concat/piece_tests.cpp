// A piece below the square of the last listed prime cannot extend the list:
// some listed prime exceeds its root, so its walk ends within the list and
// gives plain primality. Only the other pieces need a walk, and theirs is
// the walk prem makes, so the list and its header grow exactly as they would
// with a walk for every piece.
#include "concat/piece_tests.h"

#include "concat/prime_bitmap.h"
#include "core/factor_library.h"
#include "core/machine_prime.h"

namespace {

NTL::ZZ big(uint64_t value) {
  NTL::ZZ result;
  NTL::conv(result, static_cast<unsigned long>(value));
  return result;
}

class WalkEveryPiece final : public PieceTests {
 public:
  explicit WalkEveryPiece(PrimeTests& walks) : walks_(walks) {}
  bool is_prime(uint64_t value) override { return walks_.is_prime(big(value)); }
  bool is_prime(const NTL::ZZ& value) override { return walks_.is_prime(value); }
  bool spares_tests() const override { return false; }

 private:
  PrimeTests& walks_;
};

class WalkToExtend final : public PieceTests {
 public:
  WalkToExtend(PrimeTests& walks, uint64_t largest_piece) : walks_(walks), sieved_(largest_piece) {
    follow_the_list();
  }

  bool is_prime(uint64_t value) override {
    if (value >= decided_below_) return walk(big(value));
    return value <= sieved_.limit() ? sieved_.is_prime(value) : is_prime_64(value);
  }

  bool is_prime(const NTL::ZZ& value) override {
    if (NTL::NumBits(value) <= 64) return is_prime(NTL::to_ulong(value));
    return walk(value);
  }

 private:
  bool walk(const NTL::ZZ& value) {
    bool prime = walks_.decide(value);
    follow_the_list();
    return prime;
  }

  // Moves the bound of the pieces decided without a walk to the square of
  // the last prime known to be listed.
  void follow_the_list() {
    const auto last = static_cast<uint64_t>(walks_.known().last);
    decided_below_ = last > UINT32_MAX ? UINT64_MAX : last * last;
  }

  PrimeTests& walks_;
  PrimeBitmap sieved_;
  // Below this, a piece cannot extend the list: the square of the last
  // listed prime, or 2^64 - 1 once that square exceeds it.
  uint64_t decided_below_ = 0;
};

class WithoutWalks final : public PieceTests {
 public:
  explicit WithoutWalks(uint64_t largest_piece) : sieved_(largest_piece) {}

  bool is_prime(uint64_t value) override {
    return value <= sieved_.limit() ? sieved_.is_prime(value) : is_prime_64(value);
  }

  bool is_prime(const NTL::ZZ& value) override {
    if (NTL::NumBits(value) <= 64) return is_prime(NTL::to_ulong(value));
    return local_.proven_prime(value);
  }

 private:
  PrimeBitmap sieved_;
  // Only the commands test without walks: in the program's own process.
  LocalFactoring local_;
};

}  // namespace

std::unique_ptr<PieceTests> make_piece_tests(PieceTesting testing, PrimeTests* walks,
                                             uint64_t largest_piece) {
  if (testing == PieceTesting::without_walks) return std::make_unique<WithoutWalks>(largest_piece);
  if (testing == PieceTesting::walk_every_piece) return std::make_unique<WalkEveryPiece>(*walks);
  return std::make_unique<WalkToExtend>(*walks, largest_piece);
}
