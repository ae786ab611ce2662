#!/usr/bin/env bash
# Times two builds of premiers side by side on the same workloads, their runs
# alternated, each on a fresh copy of the same seeded list: the check that a
# change that should cost nothing (a redesign) costs nothing. Prints the mean
# of each and the ratio after / before.
#   bench/ab.sh BEFORE_BINARY [AFTER_BINARY]   (default after: build/premiers)
#   REPS=9 bench/ab.sh ...                      (default 5)
#   ONLY=growth bench/ab.sh ...                 (the rows whose name holds it)
#   taskset -c 0 bench/ab.sh ...                (both builds on one core)
set -euo pipefail

# Absolute paths: the runs happen in temporary directories.
absolute() { realpath -e "$1" 2> /dev/null || { echo "ab.sh: no program at $1" >&2; exit 2; }; }
before=$(absolute "$1")
after=$(absolute "${2:-"$(cd "$(dirname "$0")/.." && pwd)/build/premiers"}")
reps=${REPS:-5}
seed=$(mktemp -d)
trap 'rm -rf "$seed"' EXIT
# A list of 3,000,000 primes (up to 49,979,687), made by the later build.
(cd "$seed" && printf '2\n=3000000\n0\n0\n' | "$after" > /dev/null 2>&1) || true

# Seconds that one run of `binary` on `input` takes; `fresh` runs it in an
# empty directory instead of on the seeded list.
seconds() {
  local binary=$1 input=$2 fresh=$3 dir start end
  dir=$(mktemp -d)
  [ "$fresh" = 1 ] || cp "$seed/liste1.txt" "$seed/NN1.txt" "$dir/"
  start=$(date +%s.%N)
  (cd "$dir" && printf '%b' "$input" | "$binary" > /dev/null 2>&1) || true
  end=$(date +%s.%N)
  rm -rf "$dir"
  echo "$end - $start" | bc
}

# name | input | fresh
workloads=(
  "growth to 100,000 primes|2\n=100000\n0\n0\n|1"
  "growth to 3,000,000 primes|2\n=3000000\n0\n0\n|1"
  "growth to 20,000,000 primes|2\n=20000000\n0\n0\n|1"
  "growth to 50,000,000 primes|2\n=50000000\n0\n0\n|1"
  "[3] count in [10^15, 10^15 + 10^8]|3\n1000000000000000\n1000000100000000\n1\n0\n|0"
  "[4][3] primes of [10^10, 10^10 + 4 10^5]|4\n3\n10000000000\n10000400000\n1\n0\n0\n|0"
  "[2][*][5] twin primes up to 49,000,000|2\n*\n5\n2\n49000000\n2\n2\n0\n0\n0\n|0"
)
printf '%-45s %10s %10s %7s\n' workload before after ratio
for workload in "${workloads[@]}"; do
  IFS='|' read -r name input fresh <<< "$workload"
  [[ "$name" == *"${ONLY:-}"* ]] || continue
  total_before=0
  total_after=0
  for ((r = 0; r < reps; ++r)); do
    total_before=$(echo "$total_before + $(seconds "$before" "$input" "$fresh")" | bc)
    total_after=$(echo "$total_after + $(seconds "$after" "$input" "$fresh")" | bc)
  done
  printf '%-45s %9.3fs %9.3fs %7.3f\n' "$name" "$(echo "scale=4; $total_before / $reps" | bc)" \
    "$(echo "scale=4; $total_after / $reps" | bc)" "$(echo "scale=4; $total_after / $total_before" | bc)"
done
