// The list's events as a person sees them: the progress line follows the
// list, and the store's sentences (a wait for the lock, a repair) go to
// standard error, one line each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "primelist/list_disk.h"
#include "primelist/list_events.h"
#include "primelist/system_disk.h"
#include "ui/console.h"
#include "ui/progress.h"

class ConsoleEvents : public ListEvents {
 public:
  // The sizes the progress line shows are asked of `disk`, the one the
  // list files are on.
  explicit ConsoleEvents(console::Console& console, const ListDisk& disk = system_disk())
      : console_(console), disk_(disk) {}

  void waiting_for_lock() override;
  void unit_begun(int fd, Header header) override;
  void grew(int64_t count, int64_t last) override;
  void closed(int fd) override;
  void growth_began(int64_t start, int64_t target, bool by_rank) override;
  void growth_ended() override;
  void growth_planned(int64_t bytes, double seconds) override;
  void growth_refused(const ListError& error) override;
  void repaired(const Repair& repair) override;
  void healed(const Healing& healing) override;
  void unsaved(const ListError& error) override;
  void failed_on_the_way_out(const ListError& error) override;

  // The failure of a list on the way out, when one failed, which then has
  // the last word: returned once.
  std::optional<ListError> take_failure() { return std::exchange(failure_, std::nullopt); }

 private:
  console::Console& console_;
  const ListDisk& disk_;
  // The input line at which the user was last told of a wait for the lock.
  uint64_t told_wait_at_line_ = UINT64_MAX;
  std::optional<progress::GrowthTarget> growth_;
  std::optional<ListError> failure_;
};
