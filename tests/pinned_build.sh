#!/usr/bin/env bash
# Builds the program as it stood at one commit, once, for the differential
# test: pinned_build.sh SOURCE COMMIT CACHE takes COMMIT from the repository
# at SOURCE and leaves its binary in CACHE/premiers. A build already there is
# kept; two test runs at once build it once (a lock on the cache).
set -euo pipefail
source=$1 commit=$2 cache=$3
[ -x "$cache/premiers" ] && exit 0
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
[ -x "$cache/premiers" ] && exit 0
if ! git -C "$source" cat-file -e "$commit^{commit}" 2>/dev/null; then
  echo "pinned_build.sh: commit $commit is not in $source (a shallow clone?): fetch the history" >&2
  exit 1
fi
work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/src"
git -C "$source" archive "$commit" | tar -x -C "$work/src"
if ! { cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$work/build" --target premiers -j2; } >"$work/log" 2>&1; then
  tail -n 30 "$work/log" >&2
  exit 1
fi
mv "$work/build/premiers" "$cache/premiers.new"
mv -f "$cache/premiers.new" "$cache/premiers"
