// What a list file remembers of the checks of its primes in one unit of work
// (checked_reading.h): the independent sieve that follows them, the end of
// the last checked prime's digits, and that prime. Healing keeps them (a
// healed number has the offset and length it had); a repair resets them.
#pragma once

#include <cstdint>
#include <optional>

#include "primelist/reference_primes.h"

struct PrimeChecks {
  PrimeChecks() { reset(); }
  void reset() {
    reference.emplace();
    end = 0;
    last = 0;
  }

  std::optional<ReferencePrimes> reference;
  int64_t end = 0;
  int64_t last = 0;
};
