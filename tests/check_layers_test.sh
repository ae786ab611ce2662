#!/usr/bin/env bash
# The layer check on the sources as they stand, and on copies with the slips
# it exists to catch planted in them: each planted slip must fail the check
# and be named, and an include along an allowed edge must pass.
# Usage: check_layers_test.sh ROOT (the project's root).
set -uo pipefail

root=$1
check=$root/tools/check_layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}

# A fresh copy of src/ in which `file` gains the include `line` at its top.
planted() {
  rm -rf "$work/src"
  cp -r "$root/src" "$work/src"
  sed -i "1i $2" "$work/src/$1"
}

# Runs the check on the copy: it must end with `status` and print `said`.
expect() {
  local what=$1 status=$2 said=$3 out
  out=$("$check" "$work/src" 2>&1)
  local got=$?
  [ "$got" -eq "$status" ] || fail "$what: status $got, not $status; it said: $out"
  grep -qF -- "$said" <<<"$out" || fail "$what: \"$said\" not said; it said: $out"
}

out=$("$check" "$root/src" 2>&1) || fail "the sources as they stand: $out"

planted primelist/header.cpp '#include "ui/console.h"'
expect "the store includes the terminal" 1 "src/primelist/header.cpp includes ui/console.h"
planted core/clock.h '#include "primelist/header.h"'
expect "core includes the store" 1 "src/core/clock.h includes primelist/header.h: core/ may include only: nothing"
planted factor/walk_bound.cpp '#include "concat/prem.h"'
expect "one operation includes another" 1 "src/factor/walk_bound.cpp includes concat/prem.h"
planted sieve/wheel_window.cpp '#include "primelist/list_file.h"'
expect "the sieve engine includes the store" 1 "src/sieve/wheel_window.cpp includes primelist/list_file.h: sieve/ may include only: core"
planted ui/console.cpp '#include "app/menu.h"'
expect "the terminal includes the app" 1 "src/ui/console.cpp includes app/menu.h"
planted core/isqrt.h '#include "core/saturated.h"'
sed -i '1i #include "core/isqrt.h"' "$work/src/core/saturated.h"
expect "two headers include each other" 1 "src/core/isqrt"
planted range/scan_parts.cpp '#include "range/scan.h"'
expect "a circle through a source file" 1 "src/range/scan_parts"
planted core/clock.h '// a fresh copy'
mkdir -p "$work/src/extra" && echo '#include "core/isqrt.h"' > "$work/src/extra/x.cpp"
expect "a folder without a layer" 1 "src/extra/ is a folder without a place among the layers"
planted app/menu.cpp '#include "core/isqrt.h"'
expect "the app includes the bottom layer" 0 "the folders form layers"

[ "$failures" -eq 0 ] && echo "check_layers_test: all cases passed"
exit $((failures > 0))
