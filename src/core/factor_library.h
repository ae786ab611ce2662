// Factorisation and primality of integers of any size. Up to 64 bits the
// program answers in microseconds by itself (factor_64.h, machine_prime.h).
// Beyond, the libraries made for it do the work: for the menus in a child
// process (in_child.h), so that Ctrl-C cancels it at once however long it
// takes and the libraries never weigh on the program's own memory; for the
// commands mostly in the program's own process (LocalFactoring). PARI
// (SQUFOF, Pollard's rho, ECM and MPQS, on one core) factorises numbers
// below kFlintFromDigits digits, FLINT (ECM and a quadratic sieve on every
// allowed core) the larger ones, each where it measured faster
// (bench/run.sh). Every factor given, and every number said prime, is proven
// prime by PARI's isprime (APR-CL). A library that fails gives a
// ChildFailure that names what failed, in the child or here.
#pragma once

#include <NTL/ZZ.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/in_child.h"

struct BigPrimePower {
  NTL::ZZ prime;
  long exponent;
};

// The prime factors of n >= 1 with their exponents, in increasing order;
// none for 1.
std::vector<BigPrimePower> factor_completely(const NTL::ZZ& n);

// Whether n is prime, proven (0 and 1 are not).
bool proven_prime(const NTL::ZZ& n);

class Pari;

// Where a factorisation beyond 64 bits runs, for a caller that chooses
// (without one, in a child process started for it).
class FactorLibraries {
 public:
  virtual ~FactorLibraries() = default;
  virtual std::vector<BigPrimePower> factor_completely(const NTL::ZZ& n) = 0;
};

// For menu [1]: a child process started ahead, which loads PARI while the
// program waits for the person's line, and factorises the next number
// beyond 64 bits as factor_completely does. A number up to 64 bits leaves
// it waiting for the next one; it is killed when this goes out of scope,
// and dies with the program in any case.
class ReadyFactoring final : public FactorLibraries {
 public:
  ReadyFactoring();
  ~ReadyFactoring() override;

  // Starts the child unless one waits. A child that cannot be started is
  // left for the factorisation, which then says why.
  void get_ready();

  std::vector<BigPrimePower> factor_completely(const NTL::ZZ& n) override;

 private:
  std::unique_ptr<StartedChild> child_;
};

// The same answers for a command, which holds no lock and writes nothing
// while it factorises: below kFlintFromDigits digits PARI works in the
// program's own process, loaded at the first number beyond 64 bits and kept
// for the next ones, and a signal ends the program at once
// (signals::Waiting), the files being as they are. Forking and loading PARI
// anew would cost more than most of these factorisations. From
// kFlintFromDigits digits on, the work goes to a child as above: FLINT's
// sieve runs there on every allowed core, for seconds or more, while the
// program keeps its progress line and its memory.
class LocalFactoring final : public FactorLibraries {
 public:
  LocalFactoring();
  ~LocalFactoring() override;
  LocalFactoring(const LocalFactoring&) = delete;
  LocalFactoring& operator=(const LocalFactoring&) = delete;

  std::vector<BigPrimePower> factor_completely(const NTL::ZZ& n) override;
  bool proven_prime(const NTL::ZZ& n);

 private:
  // What `work` does with PARI, loaded at the first call, while a signal
  // ends the program at once; a failure names PARI.
  template <typename Work>
  auto with_pari(Work work) -> decltype(work(std::declval<Pari&>()));

  std::unique_ptr<Pari> pari_;
};
