// The growth of one walk, capped: the sieve appends the primes up to the
// walk's last divisor, or up to the ceiling, and the header then counts them.
#include "primelist/walk_end.h"

#include <algorithm>

#include "core/machine_prime.h"
#include "primelist/growth.h"
#include "primelist/growth_cost.h"
#include "primelist/list_file.h"
#include "primelist/unit.h"

int64_t last_prime_under(int64_t ceiling) {
  auto n = static_cast<uint64_t>(ceiling);
  while (!is_prime_64(n)) --n;
  return static_cast<int64_t>(n);
}

WalkPlan plan_walk_end(const Header& header, int64_t from, int64_t ceiling) {
  WalkPlan plan{WalkEnd{true, std::max(ceiling, header.last)}, 0};
  if (from <= plan.end.ceiling) {
    auto n = static_cast<uint64_t>(std::max<int64_t>(from, 2));
    while (n <= static_cast<uint64_t>(plan.end.ceiling) && !is_prime_64(n)) ++n;
    plan.target = static_cast<int64_t>(n);
  }
  if (from > plan.end.ceiling || plan.target > plan.end.ceiling) {
    plan.end.reached = false;
    plan.target = last_prime_under(plan.end.ceiling);
  }
  return plan;
}

WalkEnd grow_to_walk_end(ListFile& list, Unit& unit, int64_t from, int64_t ceiling) {
  Header& header = unit.header();
  const WalkPlan plan = plan_walk_end(header, from, ceiling);
  if (plan.target <= header.last) return plan.end;
  const GrowthGoal goal{INT64_MAX, plan.target - 1};
  plan_growth(list, header, goal);
  grow(list, header, goal, nullptr);
  unit.commit(header);
  return plan.end;
}
