// The second thread of the extension: it waits for a window, sieves it with
// sieving primes parsed from text, and says whether the text sufficed.
#include "primelist/sieve_ahead.h"

#include <pthread.h>

#include <csignal>
#include <new>

#include "core/number_text.h"
#include "core/processors.h"

namespace {

// The sieving primes written in a text in the list's layout (numbers each
// followed by white space). Anything else, or a text that ends before the
// sieve has read past the root of its window, makes the window unsound:
// the list's own reader then reads it and reports the damage, as it does
// for every number it reads.
class TextPrimes : public PrimeStream {
 public:
  explicit TextPrimes(std::string_view text) : text_(text) {}
  bool next(int64_t& prime) override {
    // A number cut off by the end of the text may be a prefix of a longer one.
    if (!parse_number(text_, pos_, prime) || pos_ == text_.size() || prime <= largest_) {
      return false;
    }
    largest_ = prime;
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int64_t largest_ = 0;
};

}  // namespace

bool SieveAhead::available() {
  static const bool more_than_one = usable_processors() > 1;
  return more_than_one;
}

// The second thread blocks every signal, so that they all reach the thread
// that polls them, as on one core, where there is no second thread.
SieveAhead::SieveAhead() {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    worker_ = std::thread([this] { run(); });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

SieveAhead::~SieveAhead() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    wait_done(lock);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void SieveAhead::start(uint64_t lo, uint64_t hi, std::string_view text) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    wait_done(lock);
    lo_ = lo;
    hi_ = hi;
    text_ = text;
    started_ = pending_ = true;
  }
  wake_.notify_all();
}

bool SieveAhead::finish(std::unique_ptr<SieveWindow>& window, uint64_t& hi) {
  std::unique_lock<std::mutex> lock(mutex_);
  wait_done(lock);
  started_ = false;
  if (!sound_) return false;
  window.swap(window_);
  hi = hi_;
  return true;
}

void SieveAhead::settle() {
  std::unique_lock<std::mutex> lock(mutex_);
  wait_done(lock);
  started_ = false;
}

void SieveAhead::wait_done(std::unique_lock<std::mutex>& lock) {
  wake_.wait(lock, [this] { return !pending_; });
}

void SieveAhead::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stop_; });
    if (stop_) return;
    // The job's fields and the window are the worker's until pending_ drops.
    const uint64_t lo = lo_, hi = hi_;
    TextPrimes primes(text_);
    lock.unlock();
    bool sound = false;
    try {
      sound = window_->sieve(lo, hi, primes);
    } catch (const std::bad_alloc&) {
      // A wider window found no memory: the extending thread sieves this
      // one itself, where running out of memory ends the program cleanly.
    }
    lock.lock();
    sound_ = sound;
    pending_ = false;
    wake_.notify_all();
  }
}
