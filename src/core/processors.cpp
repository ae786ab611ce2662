// The affinity mask, not the machine's processor count: a process confined
// to one processor (taskset, a container) runs on one.
#include "core/processors.h"

#include <sched.h>

#include <algorithm>

int usable_processors() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
  return std::max(1, CPU_COUNT(&allowed));
}
