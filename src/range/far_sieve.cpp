// The far sieve's course. The range is cut into chunks of the bucket
// store's span. Each thread has a bucket store of its own and takes every
// other window. The calling thread reads the sieving primes (during the
// first chunk; when there are more chunks, it copies the large ones as gaps
// to a temporary file, which the later chunks read again) and hands the
// large ones over in batches; each thread puts its share of every batch in
// its own store. Then each thread sieves its windows: the pre-sieve and the
// small primes on its own, then, store after store, the buckets, in turn:
// a store's buckets are emptied one window after the other, since each
// window's entries go on to later windows. While one thread empties the
// first store for its window, the other empties the second for the window
// before.
#include "range/far_sieve.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/isqrt.h"
#include "core/processors.h"
#include "core/signals.h"
#include "range/bucket_store.h"
#include "range/sieving_gaps.h"

namespace {

// A chunk of the range: its numbers [lo, hi], its bytes from `base`.
struct Chunk {
  uint64_t base;
  uint64_t lo;
  uint64_t hi;
  uint64_t windows() const { return (hi - base) / WheelWindow::kNumbers + 1; }
  uint64_t groups() const {
    return (windows() + BucketStore::kGroupWindows - 1) / BucketStore::kGroupWindows;
  }
};

// The chunks of [lo, hi], each of BucketStore::kChunkBytes bytes from a
// multiple of 30.
std::vector<Chunk> chunks_of(uint64_t lo, uint64_t hi) {
  std::vector<Chunk> chunks;
  constexpr uint64_t span = 30 * BucketStore::kChunkBytes;
  for (uint64_t base = lo - lo % 30;; base += span) {
    const uint64_t last = hi - base < span ? hi : base + (span - 1);
    chunks.push_back({base, std::max(lo, base), last});
    if (last == hi) return chunks;
  }
}

// Puts the large prime p in the bucket of its first multiple p k in the
// chunk (k prime to 30, p k >= p^2), if it has one.
void place(BucketStore& store, const Chunk& chunk, uint64_t p) {
  const uint64_t from = std::max(chunk.base, p * p);
  if (from > chunk.hi) return;
  const uint64_t k = wheel::multiplier_from(from, p);
  if (p * k > chunk.hi) return;  // p k < from + 7 p < 2^64
  const auto prime = static_cast<uint32_t>(p / 30 * 8 + wheel::index_of(p % 30));
  store.add((p * k - chunk.base) / 30, prime, wheel::index_of(k % 30));
}

// The sieving primes as the far sieve takes them from the source: the small
// ones first, then the large ones one by one, up to the square root of hi.
class SievingPrimes {
 public:
  SievingPrimes(PrimeStream& primes, uint64_t hi) : primes_(primes), root_(isqrt(hi)) {}

  // The primes from 29 up to the root or kSmallSievingLimit.
  std::vector<uint32_t> small() {
    std::vector<uint32_t> small;
    for (uint64_t p; next(p);) {
      if (p >= kSmallSievingLimit) {
        held_ = p;  // the first large prime, for next_large()
        break;
      }
      if (p > WheelWindow::kLargestPresieved) small.push_back(static_cast<uint32_t>(p));
    }
    return small;
  }

  // The next large prime up to the root; false past the root or at the end
  // of the source.
  bool next_large(uint64_t& p) {
    if (held_ != 0) {
      p = held_;
      held_ = 0;
      return true;
    }
    return next(p);
  }

  // Whether the source reached the root: it gave every prime up to it.
  bool complete() const { return reached_ >= root_; }

 private:
  bool next(uint64_t& p) {
    int64_t prime = 0;
    if (reached_ >= root_ || !primes_.next(prime)) return false;
    reached_ = static_cast<uint64_t>(prime);
    if (reached_ > root_) return false;
    p = reached_;
    return true;
  }

  PrimeStream& primes_;
  const uint64_t root_;
  uint64_t reached_ = 0;  // the largest prime read
  uint64_t held_ = 0;     // read by small(), not yet given
};

// The windows of one chunk, sieved by `threads` threads and handed over in
// order on the calling thread.
class ChunkSieve {
 public:
  ChunkSieve(const Chunk& chunk, const std::vector<uint32_t>& small, unsigned threads)
      : chunk_(chunk), small_(small), windows_(chunk.windows()), turns_(threads, kClosed) {
    for (unsigned t = 0; t < threads; ++t) {
      stores_.push_back(std::make_unique<BucketStore>(chunk.groups()));
      slots_.push_back(std::make_unique<WheelWindow>());
      free_.push_back(slots_.back().get());
    }
    sieved_.reserve(threads);
    try {
      for (unsigned t = 0; t < threads; ++t) workers_.emplace_back([this, t] { work(t); });
    } catch (...) {
      stop();
      throw;
    }
  }

  // Stops and waits for the threads, also when the caller's `each` threw.
  ~ChunkSieve() { stop(); }

  ChunkSieve(const ChunkSieve&) = delete;
  ChunkSieve& operator=(const ChunkSieve&) = delete;

  // Hands the large prime p over to the threads, which put it in its
  // bucket.
  void place(uint64_t p) {
    Batch& batch = batches_[filling_ % 2];
    batch.primes[batch.size++] = static_cast<uint32_t>(p);
    if (batch.size == kBatch) publish();
  }

  // Every large prime has been placed: the threads go on to the windows,
  // handed over in order to `each`.
  void hand_over(const std::function<void(WheelWindow&)>& each) {
    if (batches_[filling_ % 2].size > 0) publish();
    {
      std::lock_guard lock(mutex_);
      placed_all_ = true;
    }
    changed_.notify_all();
    for (uint64_t w = 0; w < windows_; ++w) each(take_sieved(w));
  }

 private:
  static constexpr uint64_t kClosed = UINT64_MAX;
  static constexpr size_t kBatch = 16384;

  struct Batch {
    std::array<uint32_t, kBatch> primes;
    size_t size = 0;
    unsigned placing = 0;  // threads still placing it
  };

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  // Hands the batch being filled to the threads, and waits until they are
  // done with the other one, to fill it next.
  void publish() {
    std::unique_lock lock(mutex_);
    batches_[filling_ % 2].placing = static_cast<unsigned>(workers_.size());
    ++filling_;
    changed_.notify_all();
    Batch& next = batches_[filling_ % 2];
    changed_.wait(lock, [&] { return failure_ || next.placing == 0; });
    if (failure_) std::rethrow_exception(failure_);
    next.size = 0;
  }

  WheelWindow& take_sieved(uint64_t w) {
    std::unique_lock lock(mutex_);
    if (held_) {  // the window handed over last is free again
      free_.push_back(held_);
      held_ = nullptr;
      changed_.notify_all();
    }
    changed_.wait(lock, [&] { return failure_ || sieved_.contains(w); });
    if (failure_) std::rethrow_exception(failure_);
    held_ = sieved_.take(w);
    return *held_;
  }

  // The windows sieved and not yet handed over, by number.
  class Sieved {
   public:
    bool contains(uint64_t w) const {
      return std::any_of(done_.begin(), done_.end(), [&](auto& d) { return d.first == w; });
    }
    WheelWindow* take(uint64_t w) {
      auto it = std::find_if(done_.begin(), done_.end(), [&](auto& d) { return d.first == w; });
      WheelWindow* window = it->second;
      done_.erase(it);
      return window;
    }
    void put(uint64_t w, WheelWindow* window) { done_.emplace_back(w, window); }
    // The threads then never allocate: they have no heap of their own.
    void reserve(size_t windows) { done_.reserve(windows); }

   private:
    std::vector<std::pair<uint64_t, WheelWindow*>> done_;
  };

  // Signals go to the calling thread, which handles them at its safe points.
  static void block_signals() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
  }

  void work(unsigned t) {
    block_signals();
    try {
      if (!place_batches(t)) return;
      for (uint64_t w = t; w < windows_; w += workers_count()) {
        if (!sieve(w)) return;
      }
    } catch (...) {
      {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
        stop_ = true;
      }
      changed_.notify_all();
    }
  }

  unsigned workers_count() const { return static_cast<unsigned>(turns_.size()); }

  // Puts thread t's share of each batch in its store, then opens the
  // store's buckets; false when stopped.
  bool place_batches(unsigned t) {
    const unsigned share = workers_count();
    for (uint64_t b = 0;; ++b) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || filling_ > b || placed_all_; });
        if (stop_) return false;
        if (filling_ <= b) break;  // all placed
      }
      const Batch& batch = batches_[b % 2];
      for (size_t i = t; i < batch.size; i += share) {
        ::place(*stores_[t], chunk_, batch.primes[i]);
      }
      {
        std::lock_guard lock(mutex_);
        --batches_[b % 2].placing;
      }
      changed_.notify_all();
    }
    std::lock_guard lock(mutex_);
    turns_[t] = 0;
    changed_.notify_all();
    return true;
  }

  // Sieves window w; false when stopped.
  bool sieve(uint64_t w) {
    WheelWindow* window = nullptr;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || !free_.empty(); });
      if (stop_) return false;
      window = free_.back();
      free_.pop_back();
    }
    sieve_small(*window, w);
    for (size_t s = 0; s < stores_.size(); ++s) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || turns_[s] == w; });
        if (stop_) return false;
      }
      drain(*stores_[s], *window, w);
      {
        std::lock_guard lock(mutex_);
        ++turns_[s];
      }
      changed_.notify_all();
    }
    {
      std::lock_guard lock(mutex_);
      sieved_.put(w, window);
    }
    changed_.notify_all();
    return true;
  }

  void sieve_small(WheelWindow& window, uint64_t w) {
    const uint64_t base = chunk_.base + w * WheelWindow::kNumbers;
    window.start(base, chunk_.lo, chunk_.hi);
    const uint64_t top = std::min(chunk_.hi, base + (WheelWindow::kNumbers - 1));
    for (uint32_t p : small_) {
      if (uint64_t(p) * p > top) break;
      window.cross_small(p);
    }
  }

  // Only the thread whose turn it is at `store` touches it.
  static void drain(BucketStore& store, WheelWindow& window, uint64_t w) {
    const uint64_t start = w << WheelWindow::kShift;
    store.drain(w, [&](const BucketEntry& entry) {
      uint32_t ki = entry.place & 7;
      const uint64_t at = (entry.place >> 3) & (WheelWindow::kBytes - 1);
      const uint64_t next = window.cross_from(entry.prime >> 3, entry.prime & 7, ki, at);
      store.add(start + next, entry.prime, ki);
    });
  }

  const Chunk chunk_;
  const std::vector<uint32_t>& small_;
  const uint64_t windows_;
  std::vector<std::unique_ptr<BucketStore>> stores_;  // one per thread

  std::mutex mutex_;
  std::condition_variable changed_;
  // Per store, the window whose buckets may be emptied; kClosed while the
  // store is being filled.
  std::vector<uint64_t> turns_;
  std::array<Batch, 2> batches_;
  uint64_t filling_ = 0;  // the batches handed over so far
  bool placed_all_ = false;
  bool stop_ = false;
  std::exception_ptr failure_;
  std::vector<std::unique_ptr<WheelWindow>> slots_;  // one per thread
  std::vector<WheelWindow*> free_;
  WheelWindow* held_ = nullptr;  // the window the caller has
  Sieved sieved_;
  std::vector<std::thread> workers_;
};

}  // namespace

bool sieve_far(uint64_t lo, uint64_t hi, PrimeStream& primes, unsigned threads,
               const std::function<void(WheelWindow&)>& each) {
  const std::vector<Chunk> chunks = chunks_of(lo, hi);
  SievingPrimes source(primes, hi);
  const std::vector<uint32_t> small = source.small();
  std::optional<SievingGaps> gaps;  // the large primes, for the later chunks
  if (chunks.size() > 1) gaps.emplace(kSmallSievingLimit - 1);
  for (size_t c = 0; c < chunks.size(); ++c) {
    ChunkSieve sieve(chunks[c], small, threads);
    if (c == 0) {
      for (uint64_t p; source.next_large(p);) {
        sieve.place(p);
        if (gaps) gaps->write(p);
      }
      if (!source.complete()) return false;
    } else {
      gaps->rewind();
      uint64_t placed = 0;
      for (uint64_t p; gaps->next(p);) {
        // A safe point every 2^16 primes: below 2^63 a chunk places 146
        // million of them again.
        if ((++placed & 0xffff) == 0) signals::poll();
        sieve.place(p);
      }
    }
    sieve.hand_over(each);
  }
  return true;
}

unsigned far_sieve_threads() { return usable_processors() >= 2 ? 2 : 1; }
