// The far sieve's large sieving primes, kept for the chunks after the first
// in a temporary file, a byte each: half the gap from the prime before.
// Below 2^32 no gap between consecutive primes reaches 512.
#pragma once

#include <cstdint>
#include <memory>

#include "range/scratch_file.h"

class SievingGaps {
 public:
  // For the primes above `before` (odd, below the first one kept).
  explicit SievingGaps(uint64_t before);
  ~SievingGaps();
  SievingGaps(const SievingGaps&) = delete;
  SievingGaps& operator=(const SievingGaps&) = delete;

  // Keeps p, the prime after the last one kept (the first one: the first
  // prime above `before`).
  void write(uint64_t p);
  // Goes back to the first prime kept, for next().
  void rewind();
  // The next prime kept; false after the last one.
  bool next(uint64_t& p);

 private:
  static constexpr uint64_t kBufferBytes = 1 << 16;

  void flush();

  ScratchFile file_;
  std::unique_ptr<unsigned char[]> buffer_;
  uint64_t size_ = 0;      // bytes written to the file
  uint64_t used_ = 0;      // bytes of the buffer in use
  uint64_t position_ = 0;  // reading: the file offset of the buffer's end
  uint64_t at_ = 0;        // reading: the next byte of the buffer
  const uint64_t before_;
  uint64_t last_;
  bool writing_ = true;
};
