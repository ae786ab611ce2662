// Gaps are written a buffer at a time and read back the same way.
#include "range/sieving_gaps.h"

#include <algorithm>
#include <stdexcept>

SievingGaps::SievingGaps(uint64_t before)
    : buffer_(new unsigned char[kBufferBytes]), before_(before), last_(before) {}

SievingGaps::~SievingGaps() = default;

void SievingGaps::write(uint64_t p) {
  // Both values are odd, so halving the gap loses nothing: 11 after 7 is kept as 2. A p below
  // last_ wraps here, but the next line throws.
  const uint64_t half = (p - last_) / 2;
  if (p <= last_ || half > 255) throw std::logic_error("sieving primes out of step");
  buffer_[used_++] = static_cast<unsigned char>(half);
  last_ = p;
  if (used_ == kBufferBytes) flush();
}

void SievingGaps::flush() {
  file_.write(buffer_.get(), used_, size_);
  size_ += used_;
  used_ = 0;
}

void SievingGaps::rewind() {
  // Only the first rewind has unsaved bytes; later used_ counts bytes loaded by next(), which a
  // flush would append again.
  if (writing_ && used_ > 0) flush();
  writing_ = false;
  position_ = 0;
  at_ = 0;
  used_ = 0;
  last_ = before_;
}

bool SievingGaps::next(uint64_t& p) {
  // Both are 0 after rewind(), so the first call loads a buffer.
  if (at_ == used_) {
    if (position_ == size_) return false;
    used_ = std::min(kBufferBytes, size_ - position_);
    file_.read(buffer_.get(), used_, position_);
    position_ += used_;
    at_ = 0;
  }
  last_ += 2 * uint64_t(buffer_[at_++]);
  p = last_;
  return true;
}
