// List events kept for a test to assert on: the store's sentences, each with
// a line end, in the order they came, as a person would have read them, the
// failure of a list on the way out, and the waits for the lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/list_error_text.h"
#include "app/report_text.h"
#include "primelist/list_events.h"

class RecordedEvents : public ListEvents {
 public:
  void repaired(const Repair& repair) override { said += repair_sentence(repair) + "\n"; }
  void healed(const Healing& healing) override { said += healing_sentence(healing) + ".\n"; }
  void unsaved(const ListError& error) override { said += ending_for(error).sentence + "\n"; }
  void failed_on_the_way_out(const ListError& error) override { failure = error; }
  void waiting_for_lock() override { ++waits; }

  std::string said;
  std::optional<ListError> failure;
  int64_t waits = 0;
};
