#!/usr/bin/env bash
# Lists the mutable state at file scope of the program's sources: every
# variable with static storage (namespace scope, static members, function
# statics) that is neither const nor constexpr, one "file:line: definition"
# a line, then their number. Const statics decided once at run time (isatty)
# are not state and are left out. Reads the sources with clang-query (Debian:
# clang-tools-14), without building them.
#
# Usage: tools/count_file_state.sh [SRC_DIR [GENERATED_DIR]]
#   (defaults: the src/ beside tools/, and build/generated beside it)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
src=$(cd "${1:-$root/src}" && pwd)
generated=${2:-$root/build/generated}
command -v clang-query > /dev/null || { echo "count_file_state: clang-query is missing" >&2; exit 2; }

# The quotes in the matcher are clang-query's own.
# shellcheck disable=SC2089
matcher='varDecl(hasGlobalStorage(), isDefinition(), unless(hasType(isConstQualified())),
                 unless(isConstexpr()), isExpansionInFileMatching("^'"$src"'/"))'
# One clang-query for every 16 files, two at a time, each into a file of its
# own so that their lines never mix; its matches are notes.
notes=$(mktemp -d)
trap 'rm -rf "$notes"' EXIT
query() {
  clang-query -c 'set output diag' -c "match ${matcher//$'\n'/ }" "$@" -- -std=c++20 \
    -I"$src" -I"$generated" > "$(mktemp -p "$notes")" 2>&1 || true
}
export -f query
# shellcheck disable=SC2090
export matcher src generated notes
find "$src" -name '*.cpp' -print0 | xargs -0 -P 2 -n 16 bash -c 'query "$@"' query
# A source it could not read would hide its variables.
if grep -h ' error: ' "$notes"/* >&2; then
  echo "count_file_state: some sources could not be read" >&2
  exit 2
fi
found=$(cat "$notes"/* |
  sed -n 's|^'"$src"'/\([^:]*:[0-9]*\):[0-9]*: note: "root" binds here$|\1|p' |
  sort -u -t: -k1,1 -k2,2n)
for place in $found; do
  echo "$place: $(sed -n "${place##*:}p" "$src/${place%%:*}" | sed 's/^[[:space:]]*//')"
done
echo "$(printf '%s' "$found" | grep -c . || true) mutable variables at file scope"
