#!/usr/bin/env bash
# Times whole workloads of premiers side by side with references in one run
# (the machines are noisy, so only ratios measured together mean anything),
# prints a table of medians, ratios and peak memory, and plots time against
# size for the growth and counting workloads.
#   bench/run.sh            the standard workloads (a few minutes)
#   BENCH_SCALE=1 bench/run.sh   adds the 150-million-prime list (1.6 GB, disk!)
# The standard workloads include a list of 50 million primes (0.5 GB).
#   REPS=11 bench/run.sh    more repetitions per measure (default 7)
#   BENCH_ONLY=W13 bench/run.sh   the far ranges alone (W13)
#   BENCH_ONLY=W9 bench/run.sh    random access on 50,000,000 primes alone (W9)
#   BENCH_ONLY=W14 bench/run.sh   the commands in an empty directory alone (W14)
#   BENCH_ONLY=W15 bench/run.sh   the factorisation at every size alone (W15)
# W11 compares [1] with gp (package pari-gp, which make bench installs).
# premiers and the reference programs of bench/ (literal_grow, memory_trial,
# concat_reference)
# are the ones CMake builds in build/ (make build, or make bench, which builds
# first). A run that ends with an unexpected status (premiers' menus end with
# 1, its shell commands and the references with 0) stops the benchmark with a
# message naming the workload; no time is recorded for it.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build
BIN=$BUILD/premiers
REF=$BUILD/bench
RESULTS=$ROOT/bench/results
REPS=${REPS:-7}

for program in "$BIN" "$REF/literal_grow" "$REF/memory_trial" "$REF/concat_reference" \
               "$REF/check_cost"; do
  if [ ! -x "$program" ]; then
    echo "bench: $program is missing; build it first with make build (or cmake --build $BUILD)" >&2
    exit 1
  fi
done

WORK=$(mktemp -d /tmp/premiers-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$RESULTS"

# A block run alone has a table of its own, and leaves the whole run's alone.
TABLE=$RESULTS/latest${BENCH_ONLY:+-$BENCH_ONLY}.md
PLOT_DATA=$RESULTS/plot${BENCH_ONLY:+-$BENCH_ONLY}.dat
: > "$PLOT_DATA"

# fresh DIR [TEMPLATE]: an empty run directory, or a copy of a grown list.
fresh() {
  rm -rf "$1" && mkdir -p "$1"
  if [ -n "${2:-}" ]; then cp "$2"/liste1.txt "$2"/NN1.txt "$1"/; fi
}

# stop WORKLOAD REASON: ends the benchmark on a failed run, saying so on
# standard error and at the end of the table, so that a partial table is not
# taken for a whole one.
stop() {
  echo "bench: $1: $2; no time recorded, benchmark stopped" >&2
  echo "Stopped at $1: $2." >> "$TABLE"
  exit 1
}

# The harness's own cost in microseconds (the subshell, GNU time, sh and the
# clock reads around a process that does nothing), measured below and taken
# off every time, as hyperfine takes off its shell's: both sides of a ratio
# pay it, and on the shortest workloads it would hide what the programs cost.
HARNESS_US=0

# once WORKLOAD STATUS DIR INPUT CMD...: runs CMD in DIR with INPUT on standard
# input and standard output discarded; prints "seconds peak_kib", net of the
# harness's cost. An exit
# status other than STATUS (a crash, a kill, a refusal) stops the benchmark,
# showing the end of CMD's standard error. Called as $(once ...), the caller
# must stop too: result=$(once ...) || exit 1.
once() {
  local workload=$1 expected=$2 dir=$3 input=$4; shift 4
  local t0 t1 status=0 reason
  t0=$(date +%s%N)
  (cd "$dir" && /usr/bin/time -f %M -o "$WORK/rss" "$@" < "$input" > /dev/null 2> "$WORK/stderr") \
    || status=$?
  t1=$(date +%s%N)
  if [ "$status" -ne "$expected" ]; then
    reason="'$*' ended with status $status instead of $expected"
    if [ "$status" -gt 128 ]; then reason="$reason (signal $((status - 128)))"; fi
    if [ -s "$WORK/stderr" ]; then
      echo "bench: $workload: the end of its standard error:" >&2
      tail -n 5 "$WORK/stderr" >&2
    fi
    stop "$workload" "$reason"
  fi
  local us=$(( (t1 - t0) / 1000 - HARNESS_US ))
  [ "$us" -ge 100 ] || us=100
  echo "$us $(tail -n 1 "$WORK/rss")" | awk '{printf "%.4f %d\n", $1 / 1e6, $2}'
}

# median_of "s1 s2 ...": the median of a few numbers.
median_of() { tr ' ' '\n' <<< "$1" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# measure WORKLOAD STATUS TEMPLATE INPUT CMD...: REPS runs of CMD, each in a
# fresh directory (a copy of TEMPLATE when given), each expected to end with
# STATUS; sets SECONDS_MEDIAN and PEAK_KIB.
measure() {
  local workload=$1 status=$2 template=$3 input=$4; shift 4
  local times="" peak=0 result
  for _ in $(seq "$REPS"); do
    fresh "$WORK/run" "$template"
    result=$(once "$workload" "$status" "$WORK/run" "$input" "$@") || exit 1
    times="$times ${result% *}"
    [ "${result#* }" -gt "$peak" ] && peak=${result#* }
  done
  SECONDS_MEDIAN=$(median_of "${times# }")
  PEAK_KIB=$peak
}

# pair_status STATUS WORKLOAD TEMPLATE INPUT COMMAND PEER_TEMPLATE PEER_INPUT
# PEER_COMMAND: runs premiers' command (expected to end with STATUS) and its
# reference (expected to end with 0) alternately, REPS times each, so that
# both meet the same moments of a noisy machine; sets OURS_MEDIAN, PEER_MEDIAN
# and PEAK_KIB (premiers' peak).
pair_status() {
  local status=$1 workload=$2; shift 2
  local ours="" peer="" peak=0 result
  for _ in $(seq "$REPS"); do
    fresh "$WORK/run" "$1"
    result=$(once "$workload" "$status" "$WORK/run" "$2" sh -c "exec $3") || exit 1
    ours="$ours ${result% *}"
    [ "${result#* }" -gt "$peak" ] && peak=${result#* }
    fresh "$WORK/run" "$4"
    result=$(once "$workload (reference)" 0 "$WORK/run" "$5" sh -c "exec $6") || exit 1
    peer="$peer ${result% *}"
  done
  OURS_MEDIAN=$(median_of "${ours# }")
  PEER_MEDIAN=$(median_of "${peer# }")
  PEAK_KIB=$peak
}

# pair WORKLOAD TEMPLATE INPUT COMMAND PEER_TEMPLATE PEER_INPUT PEER_COMMAND:
# pair_status for premiers' menus, which end with status 1 (a shell command,
# premiers [OPTIONS] COMMAND ARGUMENTS, ends with 0: pair_status 0).
pair() { pair_status 1 "$@"; }

# check_share WORKLOAD K SECONDS: a row with the time the check of the first K
# listed primes takes by itself (bench/check_cost) against the workload's
# median time, the share of the workload that the check costs at most.
check_share() {
  local times="" result
  for _ in $(seq "$REPS"); do
    result=$(once "$1 (check alone)" 0 "$WORK" "$EMPTY" "$REF/check_cost" "$2") || exit 1
    times="$times ${result% *}"
  done
  row "$1: the check of its $2 primes" "$(median_of "${times# }")" "the whole workload" "$3" 0
}

row() {  # row NAME OURS PEER_NAME PEER RSS_KIB
  local ratio
  ratio=$(awk -v a="$2" -v b="$4" 'BEGIN {printf (b > 0 ? "%.3g" : "-"), a / b}')
  printf '| %s | %.3f | %s | %.3f | %s | %.1f |\n' "$1" "$2" "$3" "$4" "$ratio" "$(awk -v k="$5" 'BEGIN {print k / 1024}')" | tee -a "$TABLE"
}

input() {  # input NAME LINES...: writes an input script
  local name=$1; shift
  printf '%s\n' "$@" > "$WORK/$name.in"
  echo "$WORK/$name.in"
}

echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), median of $REPS runs." > "$TABLE"
EMPTY=$(input empty "")
measure "harness" 0 "" "$EMPTY" sh -c "exec true"
HARNESS_US=$(awk -v s="$SECONDS_MEDIAN" 'BEGIN {printf "%d", s * 1e6}')
{
  echo "Times are net of the harness's own cost, $SECONDS_MEDIAN s: the median time of a process"
  echo "that does nothing (\`true\`) run the same way."
  echo
  echo "| workload | premiers (s) | reference | reference (s) | ratio | premiers peak RSS (MiB) |"
  echo "|---|---|---|---|---|---|"
} >> "$TABLE"
cat "$TABLE"

# W13 far ranges: the far sieve (src/range/far_sieve.h) with the list long
# enough, through [3]: count only, and the whole list into a file, against
# primesieve on one thread and on two. premiers sieves on both processors;
# the "one processor" row runs it under taskset -c 0. With BENCH_SCALE=1,
# [10^18, 10^18 + 10^9] (the list up to 10^9, 0.5 GB) and
# [2^63 - 10^10, 2^63 - 1] (the list up to 3,037,000,507, 1.6 GB), once each
# side, with primesieve's own peak memory. BENCH_ONLY=W13 bench/run.sh runs
# this block alone.
far_ranges() {
  local far=$WORK/far13 lo hi
  fresh "$far"
  once "W13 list past 31,623,000 (growing it)" 0 "$far" "$EMPTY" "$BIN" --etendre suivant 31623000 \
    > /dev/null || exit 1
  lo=1000000000000000 hi=1000000100000000
  local counted listed
  counted=$(input far13c "3" "$lo" "$hi" "1" "0")
  listed=$(input far13l "3" "$lo" "$hi" "0" "0")
  name="W13 count [10^15, 10^15 + 10^8], list long enough"
  for threads in 1 2; do
    pair "$name" "$far" "$counted" "$BIN" "" "$EMPTY" "primesieve $lo $hi --count --threads=$threads"
    row "$name" "$OURS_MEDIAN" "primesieve -c -t$threads" "$PEER_MEDIAN" "$PEAK_KIB"
  done
  # Its sieving primes, the 1,951,957 primes up to sqrt(10^15 + 10^8), are
  # each read and checked once against the independent sieve: that check
  # alone.
  check_share "$name" 1951957 "$OURS_MEDIAN"
  pair "$name, one processor" "$far" "$counted" "taskset -c 0 $BIN" "" "$EMPTY" \
    "primesieve $lo $hi --count --threads=1"
  row "$name, one processor" "$OURS_MEDIAN" "primesieve -c -t1" "$PEER_MEDIAN" "$PEAK_KIB"
  name="W13 list [10^15, 10^15 + 10^8] into a file, list long enough"
  pair "$name" "$far" "$listed" "$BIN > primes.txt" "" "$EMPTY" \
    "primesieve $lo $hi --print --threads=1 > primes.txt"
  row "$name" "$OURS_MEDIAN" "primesieve -p -t1 into a file" "$PEER_MEDIAN" "$PEAK_KIB"
  if [ "${BENCH_SCALE:-0}" = 1 ]; then
    local reps=$REPS
    REPS=1
    far_scale "$far" 1000000000 1000000000000000000 1000000001000000000 "[10^18, 10^18 + 10^9]"
    far_scale "$far" 3037000500 9223372026854775807 9223372036854775807 "[2^63 - 10^10, 2^63 - 1]"
    REPS=$reps
  fi
  rm -rf "$far" "$WORK/run"
}

# far_scale DIR GROW LO HI NAME: grows the list of DIR past GROW, then counts
# [LO, HI] through [3] against primesieve on one thread and on two.
far_scale() {
  local far=$1 lo=$3 hi=$4 counted name threads
  once "W13 list past $2 (growing it)" 0 "$far" "$EMPTY" "$BIN" --etendre suivant "$2" > /dev/null || exit 1
  counted=$(input far13s "3" "$lo" "$hi" "1" "0")
  name="W13 count $5, list long enough"
  for threads in 1 2; do
    pair "$name" "$far" "$counted" "$BIN" "" "$EMPTY" "primesieve $lo $hi --count --threads=$threads"
    row "$name" "$OURS_MEDIAN" "primesieve -c -t$threads" "$PEER_MEDIAN" "$PEAK_KIB"
    once "$name (reference memory)" 0 "$WORK/run" "$EMPTY" \
      primesieve "$lo" "$hi" --count --threads="$threads" \
      | awk '{printf "| %s | | primesieve -t%s peak RSS | | | %.1f |\n", n, t, $2 / 1024}' \
        n="$name" t="$threads" | tee -a "$TABLE"
  done
}

if [ "${BENCH_ONLY:-}" = W13 ]; then
  far_ranges
  echo "Table: $TABLE"
  exit 0
fi

# W14 the commands in an empty directory, against gp (one thread) and
# primecount: each answers from what needs no list, and leaves the directory
# empty (a run that writes a byte there stops the benchmark).
# BENCH_ONLY=W14 bench/run.sh runs this block alone.
empty_directory_commands() {
  local name ours peer_input peer
  while IFS='|' read -r name ours peer_input peer; do
    pair_status 0 "W14 $name, empty directory" "" "$(input w14 "$peer_input")" "$BIN $ours" \
      "" "$(input w14 "$peer_input")" "$peer"
    fresh "$WORK/run"
    once "W14 $name (what it writes)" 0 "$WORK/run" "$EMPTY" sh -c "exec $BIN $ours" \
      > /dev/null || exit 1
    if [ -n "$(ls -A "$WORK/run")" ]; then stop "W14 $name" "premiers wrote in its directory"; fi
    row "W14 $name, empty directory" "$OURS_MEDIAN" "${peer%% *}" "$PEER_MEDIAN" "$PEAK_KIB"
  done <<'ROWS'
suivant 10^18|suivant 10^18|print(nextprime(10^18))|gp -q -f
precedent 2^63-1|precedent 2^63-1|print(precprime(2^63-1))|gp -q -f
premier 1e9|premier 1e9||primecount --nth-prime 1e9 --threads=1
rang 1000000000039|rang 1000000000039||primecount 1000000000039 --threads=1
facteurs 2^89-1|facteurs 2^89-1|print(factor(2^89-1))|gp -q -f
estpremier 2^127-1|estpremier 2^127-1|print(isprime(2^127-1))|gp -q -f
ROWS
}

# W15 the factorisation at every size, against gp's factor from a fresh
# process (one thread): the command facteurs in an empty directory, and
# menu [1] from the arrival of N's line to the answer (bench/line_to_answer.py,
# after half a second at the prompt, as a person types), with the list past
# its ceiling (--plafond 2). The 60- and 70-digit numbers take seconds to
# tens of seconds, so they run fewer times.
# BENCH_ONLY=W15 bench/run.sh runs this block alone.
SEMIPRIMES=(
  "30 121984585375513360186543411129"
  "40 978029095799769338222011733121969435727"
  "50 6249991488210659370260396597931602340308975002603"
  "60 459453128651908113950142255296533478189075005675865994658211"
  "70 1648861042716425640045956776699697684287757146019111792488737989842319"
)
factorisation_at_every_size() {
  local digits n times result reps_saved=$REPS
  for entry in "${SEMIPRIMES[@]}"; do
    read -r digits n <<< "$entry"
    if [ "$digits" -ge 70 ]; then REPS=1; elif [ "$digits" -ge 60 ]; then REPS=$(( reps_saved < 3 ? reps_saved : 3 )); fi
    pair_status 0 "W15 facteurs, $digits digits" "" "$EMPTY" "$BIN facteurs $n" \
      "" "$(input w15 "print(factor($n))")" "gp -q -f -D parisizemax=512000000"
    row "W15 facteurs of a $digits-digit semiprime" "$OURS_MEDIAN" "gp factor" "$PEER_MEDIAN" "$PEAK_KIB"
    times=""
    for _ in $(seq "$REPS"); do
      fresh "$WORK/run"
      result=$(cd "$WORK/run" && "$ROOT/bench/line_to_answer.py" "$n" 0.5 "$BIN" --plafond 2) \
        || stop "W15 [1], $digits digits" "no answer"
      times="$times $result"
    done
    row "W15 [1] on a $digits-digit semiprime, from its line" "$(median_of "${times# }")" \
      "gp factor" "$PEER_MEDIAN" 0
  done
  REPS=$reps_saved
}

if [ "${BENCH_ONLY:-}" = W15 ]; then
  factorisation_at_every_size
  echo "Table: $TABLE"
  exit 0
fi

# W9 random access on a list of 50,000,000 primes (0.5 GB): the five browse
# queries at its top, premier K at that rank, and a start-up after a kill
# that left its last primes uncounted, each against primesieve finding the
# 50,000,000th prime. BENCH_ONLY=W9 bench/run.sh runs this block alone (the
# kill's uncounted primes then assume the growth of W7 took 5 s).
random_access() {
  TOP=$WORK/top
  fresh "$TOP"
  once "W9 list of 50,000,000 primes (growing it)" 1 "$TOP" \
    "$(input top "2" "=50000000" "0" "0")" "$BIN" > /dev/null || exit 1
  last=$(primesieve -n 50000000 2>/dev/null | awk '/Nth prime/ {print $3}')
  [ "$last" = "$(cut -d' ' -f2 "$TOP/NN1.txt")" ] || stop "W9" "the list does not end at $last"
  nth_ref="primesieve -n 50000000 --threads=1"
  name="W9 browse [1] to [5] at rank 50,000,000"
  pair "$name" "$TOP" "$(input top_browse "2" "*" "1" "50000000" "2" "$((last - 1))" \
    "3" "49999001" "50000000" "4" "$((last - 20000))" "$last" \
    "5" "$((last - 1000000))" "$last" "2" "2" "0" "0" "0")" "$BIN" "" "$EMPTY" "$nth_ref"
  row "$name" "$OURS_MEDIAN" "primesieve -n" "$PEER_MEDIAN" "$PEAK_KIB"
  name="W9 premier 50000000, the list's last prime"
  pair_status 0 "$name" "$TOP" "$EMPTY" "$BIN premier 50000000" "" "$EMPTY" "$nth_ref"
  row "$name" "$OURS_MEDIAN" "primesieve -n" "$PEER_MEDIAN" "$PEAK_KIB"
  # What every run of premiers costs before any work: start-up on that list.
  name="W9 start-up alone, header counting the list"
  pair "$name" "$TOP" "$(input quit "0")" "$BIN" "" "$EMPTY" "$nth_ref"
  row "$name" "$OURS_MEDIAN" "primesieve -n" "$PEER_MEDIAN" "$PEAK_KIB"
  KILLED=$WORK/killed
  fresh "$KILLED" "$TOP"
  echo -n "49999900 $(primesieve -n 49999900 2>/dev/null | awk '/Nth prime/ {print $3}')" \
    > "$KILLED/NN1.txt"
  name="W9 start-up, 100 primes uncounted"
  pair "$name" "$KILLED" "$(input quit "0")" "$BIN" "" "$EMPTY" "$nth_ref"
  row "$name" "$OURS_MEDIAN" "primesieve -n" "$PEER_MEDIAN" "$PEAK_KIB"
  # A kill during a growth leaves at most 10 ms of appends uncounted (NN1.txt
  # counts the appends that often, ListFile::kAppendsCountedSeconds): twice the
  # primes W7 appends in 10 ms, for a slower machine.
  uncounted=$(awk -v t="${W7_SECONDS:-5}" 'BEGIN {printf "%d", 2 * 50000000 * 0.01 / t}')
  echo -n "$((50000000 - uncounted)) $(primesieve -n $((50000000 - uncounted)) 2>/dev/null \
    | awk '/Nth prime/ {print $3}')" > "$KILLED/NN1.txt"
  name="W9 start-up after a kill, $uncounted primes uncounted"
  pair "$name" "$KILLED" "$(input quit "0")" "$BIN" "" "$EMPTY" "$nth_ref"
  row "$name" "$OURS_MEDIAN" "primesieve -n" "$PEER_MEDIAN" "$PEAK_KIB"
}

if [ "${BENCH_ONLY:-}" = W9 ]; then
  random_access
  echo "Table: $TABLE"
  exit 0
fi

if [ "${BENCH_ONLY:-}" = W14 ]; then
  empty_directory_commands
  echo "Table: $TABLE"
  exit 0
fi

# W1 grow: main menu [2], command K, from fresh files.
for k in 100000 300000 1000000 3000000; do
  name="W1 grow $k primes"
  last=$(primesieve -n $((k + 2)) 2>/dev/null | awk '/Nth prime/ {print $3}')
  [ -n "$last" ] || stop "$name" "primesieve -n $((k + 2)) gave no prime"
  pair "$name" "" "$(input grow "2" "$k" "0" "0")" "$BIN" "" "$EMPTY" "primesieve $last --print --threads=1"
  row "$name" "$OURS_MEDIAN" "primesieve --print" "$PEER_MEDIAN" "$PEAK_KIB"
  echo "W1 $k $OURS_MEDIAN $PEER_MEDIAN" >> "$PLOT_DATA"
done
# The literal extension (stream extraction, the list reread for every
# candidate) takes minutes for a million primes: one run only.
name="W1 grow 1000000 primes"
measure "$name" 1 "" "$(input grow "2" "1000000" "0" "0")" "$BIN"
ours=$SECONDS_MEDIAN rss=$PEAK_KIB
REPS_SAVED=$REPS REPS=1
measure "$name (literal extension)" 0 "" "$EMPTY" \
  sh -c "printf '2 3 ' > liste1.txt; printf '2 3' > NN1.txt; '$REF/literal_grow' 1000000"
REPS=$REPS_SAVED
row "$name" "$ours" "literal extension" "$SECONDS_MEDIAN" "$rss"

# W6 growth with the listing: main menu [2], command K for 10,000,000 primes
# from fresh files, both outputs to /dev/null (the listing writes about 2.7
# times as many bytes as primesieve). W7 silent growth: command =K to rank
# 50,000,000 from fresh files, against primesieve printing the same primes
# into a file of the same directory; then both on one core.
name="W6 grow 10,000,000 primes with the listing"
pair "$name" "" "$(input listed "2" "10000000" "0" "0")" "$BIN" \
  "" "$EMPTY" "primesieve 179424697 --print --threads=1"
row "$name" "$OURS_MEDIAN" "primesieve --print" "$PEER_MEDIAN" "$PEAK_KIB"
echo "W1 10000000 $OURS_MEDIAN $PEER_MEDIAN" >> "$PLOT_DATA"
name="W7 grow silently to 50,000,000 primes"
pair "$name" "" "$(input silent "2" "=50000000" "0" "0")" "$BIN" \
  "" "$EMPTY" "primesieve 982451653 --print --threads=1 > primes.txt"
row "$name" "$OURS_MEDIAN" "primesieve --print into a file" "$PEER_MEDIAN" "$PEAK_KIB"
W7_SECONDS=$OURS_MEDIAN
# The same on one core: the growth then sieves and writes on the same core.
name="W7 grow silently to 50,000,000 primes, one core"
pair "$name" "" "$(input silent "2" "=50000000" "0" "0")" "taskset -c 0 $BIN" \
  "" "$EMPTY" "taskset -c 0 primesieve 982451653 --print --threads=1 > primes.txt"
row "$name" "$OURS_MEDIAN" "primesieve --print into a file" "$PEER_MEDIAN" "$PEAK_KIB"

# W2 factor: twenty products of two primes between 10^6 and 10^7, 2^64 and a
# prime near 10^13; from fresh files, then with the list long enough.
P=(1000033 1500019 2000029 2500027 3000029 3500023 4000039 4500029 5000077 5500009
   6000023 6500023 7000009 7500013 8000017 8500021 9000041 9500041 10000019 1234603)
NUMBERS=()
for i in $(seq 0 19); do NUMBERS+=("$(awk -v a="${P[$i]}" -v b="${P[$((19 - i))]}" 'BEGIN {printf "%.0f", a * b}')"); done
NUMBERS+=(18446744073709551616 10000000000037)
FACTOR_LINES=("1")
for n in "${NUMBERS[@]}"; do FACTOR_LINES+=("$n" "1"); done
FACTOR_LINES[-1]=0
FACTOR_IN=$(input factor "${FACTOR_LINES[@]}" "0")
measure "W2 factor, fresh files" 1 "" "$FACTOR_IN" "$BIN"
row "W2 factor, fresh files" "$SECONDS_MEDIAN" "-" 0 "$PEAK_KIB"
name="W2 factor, list long enough"
GROWN=$WORK/grown
fresh "$GROWN"
once "$name (growing the list)" 1 "$GROWN" "$FACTOR_IN" "$BIN" > /dev/null || exit 1
pair "$name" "$GROWN" "$FACTOR_IN" "$BIN" "$GROWN" "$EMPTY" "$REF/memory_trial ${NUMBERS[*]}"
row "$name" "$OURS_MEDIAN" "in-memory trial division" "$PEER_MEDIAN" "$PEAK_KIB"

# W3 count: main menu [3], count only over [1, N], from fresh files (the list
# grows to the first prime above the root of N, as the scan's walks would
# grow it, and the count is by formula) and with a list already long enough.
COUNTED=$WORK/counted
fresh "$COUNTED"
once "W3 count (growing the list)" 1 "$COUNTED" "$(input counted "2" "=1300" "0" "0")" "$BIN" \
  > /dev/null || exit 1
for n in 1000000 10000000 100000000; do
  count_in=$(input count "3" "1" "$n" "1" "0")
  peer="primesieve 1 $n --count --threads=1"
  name="W3 count up to $n, fresh files"
  pair "$name" "" "$count_in" "$BIN" "" "$EMPTY" "$peer"
  row "$name" "$OURS_MEDIAN" "primesieve --count" "$PEER_MEDIAN" "$PEAK_KIB"
  name="W3 count up to $n, list long enough"
  pair "$name" "$COUNTED" "$count_in" "$BIN" "" "$EMPTY" "$peer"
  row "$name" "$OURS_MEDIAN" "primesieve --count" "$PEER_MEDIAN" "$PEAK_KIB"
  echo "W3 $n $OURS_MEDIAN $PEER_MEDIAN" >> "$PLOT_DATA"
done

# W8 large counts, count only. [1, 10^10] and [1, 10^12] from fresh files
# against primecount (on all its threads, as it runs by default); [1, 10^14]
# once, reported with both peak memories (the count by formula beyond 10^14
# takes more than 8 MiB). The far ranges are W13's.
for n in 10000000000 1000000000000; do
  name="W8 count up to $n, fresh files"
  pair "$name" "" "$(input cn "3" "1" "$n" "1" "0")" "$BIN" "" "$EMPTY" "primecount $n"
  row "$name" "$OURS_MEDIAN" "primecount" "$PEER_MEDIAN" "$PEAK_KIB"
  echo "W8 $n $OURS_MEDIAN $PEER_MEDIAN" >> "$PLOT_DATA"
done
REPS_SAVED=$REPS REPS=1
name="W8 count [1, 10^14], fresh files (report only)"
pair "$name" "" "$(input c14 "3" "1" "100000000000000" "1" "0")" "$BIN" "" "$EMPTY" \
  "primecount 1e14 --threads=1"
row "$name" "$OURS_MEDIAN" "primecount -t1" "$PEER_MEDIAN" "$PEAK_KIB"
once "$name (reference memory)" 0 "$WORK/run" "$EMPTY" primecount 1e14 --threads=1 \
  | awk '{printf "| %s | | primecount -t1 peak RSS | | | %.1f |\n", n, $2 / 1024}' n="$name" \
  | tee -a "$TABLE"
echo "W8 100000000000000 $OURS_MEDIAN $PEER_MEDIAN" >> "$PLOT_DATA"
REPS=$REPS_SAVED
far_ranges
empty_directory_commands
factorisation_at_every_size

# W4 concat: concatenation menu [2] count only over [1, 10^6], [3] over [1, 10^7],
# from fresh files, against the same search with a walk for every piece.
for w in "2 1000000 10^6" "3 10000000 10^7"; do
  read -r choice top label <<< "$w"
  name="W4 concat [$choice] up to $label"
  pair "$name" "" "$(input concat "4" "$choice" "1" "$top" "1" "0" "0")" "$BIN" \
    "" "$(input concat_reference "1" "$top" "1")" "$REF/concat_reference $choice"
  row "$name" "$OURS_MEDIAN" "a walk for every piece" "$PEER_MEDIAN" "$PEAK_KIB"
done

random_access
# The full check of the whole list, against printing the same primes.
name="W10 premiers --verifier, 50,000,000 primes"
ours="" peer="" peak=0
for _ in $(seq "$REPS"); do
  result=$(once "$name" 0 "$TOP" "$EMPTY" "$BIN" --verifier) || exit 1
  ours="$ours ${result% *}"
  [ "${result#* }" -gt "$peak" ] && peak=${result#* }
  result=$(once "$name (reference)" 0 "$WORK/run" "$EMPTY" \
    sh -c "exec primesieve 982451653 --print --threads=1 > primes.txt") || exit 1
  peer="$peer ${result% *}"
done
row "$name" "$(median_of "${ours# }")" "primesieve --print into a file" \
  "$(median_of "${peer# }")" "$peak"

# W12 the shell commands (premiers [--plafond N] COMMAND ARGUMENTS, status 0
# on an answer), each against the program a person would run instead.
# premier K on the list of 50,000,000 primes of W9: a lookup at the list's
# top, against primesieve finding the same prime from nothing.
name="W12 premier 50000000, list of 50,000,000 primes"
pair_status 0 "$name" "$TOP" "$EMPTY" "$BIN premier 50000000" "" "$EMPTY" "$nth_ref"
row "$name" "$OURS_MEDIAN" "primesieve -n" "$PEER_MEDIAN" "$PEAK_KIB"
# compter over [1, 10^12] in an empty directory: the count by formula, on
# one thread, nothing written; primecount on all its threads, as in W8.
name="W12 compter 1 1e12, fresh files"
pair_status 0 "$name" "" "$EMPTY" "$BIN compter 1 1e12" "" "$EMPTY" "primecount 1e12"
row "$name" "$OURS_MEDIAN" "primecount" "$PEER_MEDIAN" "$PEAK_KIB"
# lister over [1, 10^9] into a file of the run directory, with the list
# already past 10^9 (the list of W9 grown to 50,847,535 primes, the first
# above 10^9), against primesieve printing the same primes (0.5 GB each).
# Without --etendre the command sieves [1, 10^9] a window at a time with the
# far sieve, its sieving primes from the independent sieve (primesieve)
# rather than from the list (range/unlisted_range.h).
once "W12 list past 10^9 (growing it)" 0 "$TOP" "$EMPTY" "$BIN" --etendre premier 50847535 \
  > /dev/null || exit 1
name="W12 lister 1 1e9 into a file, list long enough"
pair_status 0 "$name" "$TOP" "$EMPTY" "$BIN lister 1 1e9 > primes.txt" \
  "" "$EMPTY" "primesieve 1000000000 --print --threads=1 > primes.txt"
row "$name" "$OURS_MEDIAN" "primesieve --print into a file" "$PEER_MEDIAN" "$PEAK_KIB"
rm -rf "$TOP" "$KILLED" "$WORK/run"
# facteurs of 100,000 random 64-bit numbers on standard input, one a line,
# against coreutils' factor, which prints the same lines. The numbers are
# the same on every run: a Lehmer generator (48271 x mod 2^31 - 1, exact in
# any awk's doubles) gives 16 bits a step, four steps a number in hex, which
# printf turns into decimal. premiers runs with --plafond 2 on a list of
# 1,000,000 primes; without --etendre it neither reads nor grows the list
# (with it and no ceiling, a number's walk would grow the list towards 2^32,
# 2.2 GB).
RANDOM64=$WORK/random64.in
# shellcheck disable=SC2046  # one hexadecimal word an argument
printf '%u\n' $(awk 'BEGIN {
  x = 20261216
  for (i = 0; i < 100000; ++i) {
    word = "0x"
    for (j = 0; j < 4; ++j) { x = (48271 * x) % 2147483647; word = word sprintf("%04x", x % 65536) }
    print word
  }
}') > "$RANDOM64"
SMALL=$WORK/small
fresh "$SMALL"
once "W12 list of 1,000,000 primes (growing it)" 0 "$SMALL" "$EMPTY" "$BIN" --etendre premier 1000000 \
  > /dev/null || exit 1
name="W12 facteurs of 100,000 random 64-bit numbers, --plafond 2 on 1,000,000 primes"
pair_status 0 "$name" "$SMALL" "$RANDOM64" "$BIN --plafond 2 facteurs" "" "$RANDOM64" "factor"
row "$name" "$OURS_MEDIAN" "coreutils factor" "$PEER_MEDIAN" "$PEAK_KIB"
rm -rf "$SMALL" "$RANDOM64"
# premier 10 while another program grows the list towards 2^32 (holding
# its lock all along, the list ahead of its header), against the same
# command on a list that nobody grows: the command reads the counted primes
# without the lock, so it never waits for the other program.
GROWN=$WORK/grown QUIET=$WORK/quiet
fresh "$GROWN"
fresh "$QUIET"
once "W12 list of 1,000 primes" 0 "$QUIET" "$EMPTY" "$BIN" --etendre premier 1000 > /dev/null || exit 1
(cd "$GROWN" && exec "$BIN" --etendre premier 203280221 > /dev/null 2>&1) &
GROWER=$!
# The grower has listed its first primes once NN1.txt counts more than 2 and 3.
until [ "$(cut -d' ' -f1 "$GROWN/NN1.txt" 2> /dev/null || echo 0)" -gt 1000 ]; do
  kill -0 "$GROWER" 2> /dev/null || stop "W12 premier 10 beside a growth" "the growth ended early"
  sleep 0.01
done
name="W12 premier 10 while another program grows the list to 2^32"
ours="" peer="" peak=0
for _ in $(seq "$REPS"); do
  result=$(once "$name" 0 "$GROWN" "$EMPTY" "$BIN" premier 10) || { kill "$GROWER"; exit 1; }
  ours="$ours ${result% *}"
  [ "${result#* }" -gt "$peak" ] && peak=${result#* }
  result=$(once "$name (alone)" 0 "$QUIET" "$EMPTY" "$BIN" premier 10) || { kill "$GROWER"; exit 1; }
  peer="$peer ${result% *}"
done
kill -0 "$GROWER" 2> /dev/null || stop "$name" "the growth ended before the last run"
kill "$GROWER"
wait "$GROWER" 2> /dev/null || true
row "$name" "$(median_of "${ours# }")" "the same command, nobody growing" \
  "$(median_of "${peer# }")" "$peak"
rm -rf "$GROWN" "$QUIET"

# W11 factor: main menu [1] on semiprimes of two equal-size factors, against
# gp's factor (PARI/GP, one thread), with the list already past its ceiling
# (--plafond 2: the ceiling is then the list's end, so nothing grows); the
# 60- and 70-digit numbers take tens of seconds, so they run fewer times.
REPS_SAVED=$REPS
for entry in "${SEMIPRIMES[@]}"; do
  read -r digits n <<< "$entry"
  if [ "$digits" -ge 70 ]; then REPS=1; elif [ "$digits" -ge 60 ]; then REPS=$(( REPS_SAVED < 3 ? REPS_SAVED : 3 )); fi
  name="W11 factor a $digits-digit semiprime, list past the ceiling"
  pair "$name" "" "$(input semiprime "1" "$n" "0" "0")" "$BIN --plafond 2" \
    "" "$(input semiprime_gp "factor($n)")" "gp -q -f -D parisizemax=512000000"
  row "$name" "$OURS_MEDIAN" "gp factor" "$PEER_MEDIAN" "$PEAK_KIB"
done
REPS=1
# From fresh files the list grows to the ceiling, 2^32 (2.2 GB), at growth
# speed: against primesieve printing the same primes into a file.
name="W11 factor a 30-digit semiprime, fresh files (grows to 2^32)"
pair "$name" "" "$(input semiprime "1" "121984585375513360186543411129" "0" "0")" "$BIN" \
  "" "$EMPTY" "primesieve 4294967296 --print --threads=1 > primes.txt"
row "$name" "$OURS_MEDIAN" "primesieve --print into a file" "$PEER_MEDIAN" "$PEAK_KIB"
rm -rf "$WORK/run"
REPS=$REPS_SAVED

# W5 scale: the prime of rank 150,000,000, then browses at its top (by offset)
# against reading the list through and finding that prime from nothing.
if [ "${BENCH_SCALE:-0}" = 1 ]; then
  REPS_SAVED=$REPS REPS=1
  SCALE=$WORK/scale
  fresh "$SCALE"
  name="W5 list of 150,000,000 primes"
  result=$(once "$name" 1 "$SCALE" "$(input scale "2" "=150000000" "0" "0")" "$BIN") || exit 1
  measure "$name (reference)" 0 "" "$EMPTY" \
    sh -c "exec primesieve 3121238909 --print --threads=1 > primes.txt"
  row "$name" "${result% *}" "primesieve --print into a file" "$SECONDS_MEDIAN" "${result#* }"
  name="W5 browse rank 150,000,000"
  result=$(once "$name" 1 "$SCALE" "$(input browse "2" "*" "1" "150000000" "0" "0" "0")" "$BIN") \
    || exit 1
  wc_time=$(once "$name (reference)" 0 "$SCALE" "$EMPTY" wc -w liste1.txt) || exit 1
  row "$name" "${result% *}" "wc -w" "${wc_time% *}" "${result#* }"
  nth=$(once "W5 primesieve -n 150000000" 0 "$SCALE" "$EMPTY" \
    primesieve -n 150000000 --threads=1) || exit 1
  row "$name" "${result% *}" "primesieve -n" "${nth% *}" "${result#* }"
  last=$(cut -d' ' -f2 "$SCALE/NN1.txt")
  name="W5 browse [2] just below the last prime"
  result=$(once "$name" 1 "$SCALE" "$(input below "2" "*" "2" "$((last - 1))" "0" "0" "0")" \
    "$BIN") || exit 1
  row "$name" "${result% *}" "wc -w" "${wc_time% *}" "${result#* }"
  row "$name" "${result% *}" "primesieve -n" "${nth% *}" "${result#* }"
  name="W5 browse [5] over the last 10^6 values"
  result=$(once "$name" 1 "$SCALE" \
    "$(input runs "2" "*" "5" "$((last - 1000000))" "$last" "2" "2" "0" "0" "0")" "$BIN") \
    || exit 1
  row "$name" "${result% *}" "wc -w" "${wc_time% *}" "${result#* }"
  row "$name" "${result% *}" "primesieve -n" "${nth% *}" "${result#* }"
  echo "| W5 list size | $(stat -c %s "$SCALE/liste1.txt") bytes | | | | |" | tee -a "$TABLE"
  REPS=$REPS_SAVED
fi

gnuplot <<PLOT
set terminal pngcairo enhanced size 1000,420
set output '$RESULTS/scaling.png'
set multiplot layout 1,2
set logscale xy
set key left top
set grid
set title 'W1: growing the list by K primes'
set xlabel 'K primes'
set ylabel 'seconds'
plot '< grep ^W1 $PLOT_DATA' using 2:3 with linespoints title 'premiers', \
     '' using 2:4 with linespoints title 'primesieve --print --threads=1'
set title 'W3, W8: counting the primes up to N'
set xlabel 'N'
set format x '10^{%L}'
plot '< grep ^W3 $PLOT_DATA' using 2:3 with linespoints title 'premiers (list long enough)', \
     '' using 2:4 with linespoints title 'primesieve --count --threads=1', \
     '< grep ^W8 $PLOT_DATA' using 2:3 with linespoints title 'premiers (fresh files)', \
     '' using 2:4 with linespoints title 'primecount'
unset multiplot
PLOT
echo "Table: $TABLE; plot: $RESULTS/scaling.png"
