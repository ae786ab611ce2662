// The events nobody is shown.
#include "primelist/list_events.h"

ListEvents& quiet_events() {
  // No state: every event is ignored.
  static ListEvents quiet;
  return quiet;
}
