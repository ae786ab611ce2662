// List events kept for a test to assert on: the sentences of the store, each
// with a line end, in the order they came, as a person would have read them.
#pragma once

#include <string>

#include "primelist/list_events.h"

class RecordedEvents : public ListEvents {
 public:
  void repaired(const std::string& sentence) override { said += sentence + "\n"; }
  void unsaved(const std::string& sentence) override { said += sentence + "\n"; }

  std::string said;
};
