// The buckets of the far sieve's large primes, in an unnamed temporary file.
// Each large sieving prime waits, as one entry, in the bucket of the window
// where its next multiple lies, and is touched only there. The windows of a
// chunk are taken by groups of kGroupWindows: the windows of the group being
// sieved have a bucket each, the later groups one bucket per group, which
// is split into the windows' buckets when its group comes. A bucket is a
// chain of blocks in the file plus one block in memory that fills first, so
// the file is written and read in whole blocks and the memory used is fixed:
// a block per window of a group and per group of the chunk. A range whose
// buckets never fill a block makes no file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "range/scratch_file.h"
#include "sieve/wheel_window.h"

// A large prime and its next multiple: the prime 30 q + kResidues[pi] as
// q * 8 + pi, and the multiple's byte within its group times 8 plus the
// residue index of its k.
struct BucketEntry {
  uint32_t prime;
  uint32_t place;
};

class BucketStore {
 public:
  static constexpr uint64_t kGroupWindows = 16;
  static constexpr uint64_t kGroupShift = WheelWindow::kShift + 4;
  static constexpr uint64_t kGroupBytes = uint64_t(1) << kGroupShift;
  // The groups of a chunk: a chunk spans 2^26 bytes, 2 10^9 numbers.
  static constexpr uint64_t kChunkGroups = 16;
  static constexpr uint64_t kChunkBytes = kChunkGroups * kGroupBytes;

  // The buckets of a chunk of `groups` groups (1 to kChunkGroups), the
  // first group being sieved.
  explicit BucketStore(uint64_t groups);
  ~BucketStore();
  BucketStore(const BucketStore&) = delete;
  BucketStore& operator=(const BucketStore&) = delete;

  // Puts `prime` (as in BucketEntry) in the bucket of the byte `byte` of
  // the chunk, its k of residue index ki. Beyond the chunk's last group it
  // is dropped: it has no multiple left to cross.
  void add(uint64_t byte, uint32_t prime, uint32_t ki) {
    const uint64_t group = byte >> kGroupShift;
    if (group >= groups_) return;
    const uint32_t place = static_cast<uint32_t>(((byte & (kGroupBytes - 1)) << 3) | ki);
    Bucket& bucket = group == group_ ? windows_[(byte >> WheelWindow::kShift) % kGroupWindows]
                                     : groups_buckets_[group];
    bucket.staged[bucket.count++] = {prime, place};
    if (bucket.count == kBlockEntries) spill(bucket);
  }

  // Hands every entry of the window `window` of the chunk to `take`, and
  // empties its bucket. The window lies in the group being sieved, or opens
  // the next one, which then becomes the group being sieved. `take` may add
  // entries for later windows.
  template <class Take>
  void drain(uint64_t window, Take&& take) {
    if (window / kGroupWindows != group_) open_group(window / kGroupWindows);
    empty(windows_[window % kGroupWindows], take);
  }

 private:
  static constexpr uint32_t kNoBlock = UINT32_MAX;
  static constexpr uint64_t kBlockBytes = 4096;
  // Blocks kept for reuse; beyond them a block read back stays unused.
  static constexpr size_t kMaxFree = 8192;
  static constexpr uint32_t kBlockEntries = kBlockBytes / sizeof(BucketEntry) - 1;

  // A block as the file holds it: the block written before it in the same
  // bucket, then the entries.
  struct Block {
    uint32_t next;
    uint32_t unused;
    std::array<BucketEntry, kBlockEntries> entries;
  };
  static_assert(sizeof(Block) == kBlockBytes);

  struct Bucket {
    uint32_t head = kNoBlock;  // the last block written, or kNoBlock
    uint32_t count = 0;        // entries of `staged` in use
    std::array<BucketEntry, kBlockEntries> staged;
  };

  // Hands every entry of `bucket`, those in the file first, to `take`,
  // which must not add to it, and leaves it empty.
  template <class Take>
  void empty(Bucket& bucket, Take&& take) {
    for (uint32_t block = bucket.head; block != kNoBlock;) {
      block = read_block(block);
      for (const BucketEntry& entry : read_.entries) take(entry);
    }
    for (uint32_t i = 0; i < bucket.count; ++i) take(bucket.staged[i]);
    bucket.head = kNoBlock;
    bucket.count = 0;
  }

  void spill(Bucket& bucket);
  uint32_t read_block(uint32_t block);
  void open_group(uint64_t group);

  std::optional<ScratchFile> file_;  // made with the first block written
  uint64_t groups_;
  uint64_t group_ = 0;  // the group being sieved
  std::unique_ptr<Bucket[]> windows_;
  std::unique_ptr<Bucket[]> groups_buckets_;
  std::unique_ptr<Block> written_;
  Block read_;
  uint32_t blocks_ = 0;         // blocks the file holds
  std::vector<uint32_t> free_;  // blocks read back, to be written again
};
