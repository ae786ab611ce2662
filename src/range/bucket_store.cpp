// The bucket blocks: a full bucket in memory goes to a free block of the
// file, or to a new one at its end; a block read back is free at once.
#include "range/bucket_store.h"

#include <cstring>

BucketStore::BucketStore(uint64_t groups)
    : groups_(groups), windows_(new Bucket[kGroupWindows]), groups_buckets_(new Bucket[groups]),
      written_(new Block) {
  free_.reserve(kMaxFree);
}

BucketStore::~BucketStore() = default;

void BucketStore::spill(Bucket& bucket) {
  uint32_t block = blocks_;
  if (free_.empty()) {
    ++blocks_;
  } else {
    block = free_.back();
    free_.pop_back();
  }
  written_->next = bucket.head;
  written_->unused = 0;
  std::memcpy(written_->entries.data(), bucket.staged.data(), sizeof bucket.staged);
  if (!file_) file_.emplace();
  file_->write(written_.get(), kBlockBytes, uint64_t(block) * kBlockBytes);
  bucket.head = block;
  bucket.count = 0;
}

// Reads `block` into read_ and frees it; returns the block after it.
uint32_t BucketStore::read_block(uint32_t block) {
  file_->read(&read_, kBlockBytes, uint64_t(block) * kBlockBytes);
  if (free_.size() < kMaxFree) free_.push_back(block);
  return read_.next;
}

// The group's entries go to the buckets of its windows, which are empty:
// the windows before them have all been drained.
void BucketStore::open_group(uint64_t group) {
  group_ = group;
  empty(groups_buckets_[group], [&](const BucketEntry& entry) {
    Bucket& window = windows_[(entry.place >> (WheelWindow::kShift + 3)) % kGroupWindows];
    window.staged[window.count++] = entry;
    if (window.count == kBlockEntries) spill(window);
  });
}
