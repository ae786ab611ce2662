// The full check: start-up, the lock, one healing pass over the whole list.
#include "primelist/verification.h"

#include "primelist/list_file.h"
#include "primelist/rank_offset.h"
#include "primelist/startup.h"
#include "primelist/unit.h"

namespace {

// The store's events, passed on as they come, with the numbers that the
// start-up's repair rewrote added up: the check counts them as its own.
class CountedRewrites : public ListEvents {
 public:
  explicit CountedRewrites(ListEvents& events) : events_(events) {}

  int64_t rewritten() const { return rewritten_; }

  void waiting_for_lock() override { events_.waiting_for_lock(); }
  void unit_begun(int fd, Header header) override { events_.unit_begun(fd, header); }
  void grew(int64_t count, int64_t last) override { events_.grew(count, last); }
  void closed(int fd) override { events_.closed(fd); }
  void growth_began(int64_t start, int64_t target, bool by_rank) override {
    events_.growth_began(start, target, by_rank);
  }
  void growth_ended() override { events_.growth_ended(); }
  void repaired(const Repair& repair) override {
    rewritten_ += repair.healing.rewritten;
    events_.repaired(repair);
  }
  void healed(const Healing& healing) override {
    rewritten_ += healing.rewritten;
    events_.healed(healing);
  }
  void unsaved(const ListError& error) override { events_.unsaved(error); }
  void failed_on_the_way_out(const ListError& error) override {
    events_.failed_on_the_way_out(error);
  }

 private:
  ListEvents& events_;
  int64_t rewritten_ = 0;
};

}  // namespace

Verification verify_list(ListStore& store) {
  CountedRewrites counted(store.events());
  ListStore starting(counted, store.disk(), store.clock());
  Verification verification{prepare_list_files(starting), {}};
  store.set_canonical(starting.canonical());
  if (!store.canonical()) {
    // Start-up read such a list through and checked every number.
    verification.healing.checked = verification.header.count;
    verification.healing.rewritten = counted.rewritten();
    return verification;
  }
  {
    ListFile list(ListFile::Mode::read_append, store);
    Unit unit(list);
    verification.header = unit.header();
    verification.healing = heal_list(store.disk(), 1, verification.header.count);
  }
  if (verification.healing.rewritten > 0) store.events().healed(verification.healing);
  verification.healing.rewritten += counted.rewritten();
  return verification;
}
