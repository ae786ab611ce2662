// The extension step: find the prime that follows the last listed one,
// append it to the list's appends (written out in blocks, and counted in
// NN1.txt when the unit of work commits) and advance the caller's counter.
#pragma once

#include <cstdint>
#include <memory>

#include "primelist/list_file.h"
#include "primelist/sieve_ahead.h"
#include "sieve/sieve_window.h"

// Appends the prime following `last` (the last prime of the list), sets
// `last` to it and adds 1 to `counter`. When that prime would not fit in a
// signed 64-bit value, the ListError of the program's limit is thrown.
void suivant(ListFile& list, int64_t& last, int64_t& counter);

// The same step by plain trial division with the listed primes, the list
// reread from its start for every candidate: the reference that suivant is
// checked against.
void suivant_reference(ListFile& list, int64_t& last, int64_t& counter);

// The primes just above the end of the list, sieved one window at a time
// with sieving primes streamed from the list itself; the windows widen from
// 2^20 numbers after each new end of the list to SieveWindow::kSpan. A window never reaches
// past the square of the last listed prime, so every sieving prime it needs
// is already listed and the list bootstraps itself from 2 and 3.
class ExtensionWindow : public PrefixUser {
 public:
  // The prime that follows `last`, the last prime of the list.
  int64_t next_after(ListFile& list, int64_t last);

  // The primes that follow `last`, the last prime of the list, moved to
  // `out`: at least one, at most `max`, and none after the first one above
  // `bound`. Returns how many. With `ahead`, the next window is sieved on a
  // second core meanwhile, when the machine has one.
  size_t take_after(ListFile& list, int64_t last, uint64_t* out, size_t max, uint64_t bound,
                    bool ahead);

  // Waits for the window sieved ahead, if any, and drops it: the list's
  // first bytes may change after this (a repair).
  void settle() override;

 private:
  void sieve_from(ListFile& list, uint64_t lo, int64_t last);
  void next_window(ListFile& list, int64_t last, bool ahead);
  void sieve_ahead(ListFile& list, int64_t last);
  // The next window is twice as wide as the last one, up to the widest.
  void widen();

  // The first window from a new end of the list: 2^20 numbers, so that a
  // growth of a few primes sieves few numbers more than it needs.
  static constexpr uint64_t kFirstSpan = uint64_t(1) << 20;

  std::unique_ptr<SieveWindow> window_ = std::make_unique<SieveWindow>();
  std::unique_ptr<SieveAhead> ahead_;
  bool ahead_failed_ = false;   // the second thread could not be started
  int64_t follows_ = -1;        // the window's remaining primes follow this prime
  uint64_t hi_ = 0;             // top of the window sieved last
  uint64_t span_ = kFirstSpan;  // numbers in the next window, at most
};

// The extension window of `list`, made the first time: it lives as long as
// the list is open, so that the primes sieved beyond the end of the list
// serve every later extension.
ExtensionWindow& extension_of(ListFile& list);
