#!/usr/bin/env bash
# Counts what keeps the house in order, from the sources alone: system calls
# on the list files outside the store's system seam, mutable variables at
# file scope (and stateful statics) in src/ (through count_file_state.sh,
# which needs clang-query), the public functions of ListFile, and the copies
# that should exist once. Prints one line per count with the places counted,
# so that a count can be checked by eye.
#
# Usage: tools/house_counts.sh [ROOT [GENERATED_DIR]]
#   (defaults: the repository beside tools/, and its build/generated)
set -euo pipefail

tools=$(cd "$(dirname "$0")" && pwd)
root=$(cd "${1:-$tools/..}" && pwd)
generated=${2:-$tools/../build/generated}
cd "$root"

# Prints a count and its places (grep -n lines, indented).
report() {
  local title=$1 places=$2
  local count=0
  [[ -n $places ]] && count=$(printf '%s\n' "$places" | wc -l)
  printf '%-58s %s\n' "$title" "$count"
  [[ -n $places ]] && printf '%s\n' "$places" | sed 's/^/    /'
  return 0
}

# The system's calls the list store makes on its files and their directory.
calls='open|openat|close|pread|pwrite|read|write|fsync|fdatasync|flock|rename|renameat'
calls+='|stat|fstat|fstatat|lstat|statvfs|fstatvfs|unlink|unlinkat|truncate|ftruncate'
calls+='|lseek|fcntl|opendir|fdopendir|readdir|closedir|dirfd|getrlimit'
# The seam's own files: where the real calls belong.
seam='src/primelist/(system_disk|file_system)\.cpp'
report "system calls on the list files outside the seam" \
  "$(grep -nHE "(^|[^A-Za-z0-9_.>])::($calls)\(" src/primelist/*.cpp src/primelist/*.h |
    grep -vE "^$seam:" || true)"

# The calls that make, wait for and end child processes, outside their seam
# (core/processes.cpp), anywhere in src/.
report "process calls outside the processes seam" \
  "$(grep -rnHE "(^|[^A-Za-z0-9_.>])::(fork|vfork|waitpid|wait|kill|pipe|pipe2|posix_spawn)\(" src |
    grep -v '^src/core/processes\.cpp:' || true)"

# Mutable variables with static storage in src/ (namespace scope, static
# members, function statics): tools/count_file_state.sh lists them, with
# clang-query; its last line is their number.
report "mutable variables at file scope, and stateful statics, in src/" \
  "$("$tools/count_file_state.sh" "$root/src" "$generated" | sed '$d')"

# ListFile's public functions: the declarations between "public:" and the
# next access label in its class, but its constructors, destructor and
# assignment.
report "public functions of ListFile" \
  "$(awk '
      /^class ListFile / { inside = 1; public = 0; next }
      inside && /^};/ { inside = 0 }
      inside && /^ public:/ { public = 1; next }
      inside && /^ (private|protected):/ { public = 0; next }
      inside && public && /^  [^ \/].*\(/ && !/^  (static constexpr|using|enum)/ &&
          !/ListFile\(|operator=/ {
        printf "%s:%d: %s\n", FILENAME, FNR, $0 }
    ' src/primelist/list_file.h | sed 's/   */ /g')"

report "declarations of struct Factorisation" \
  "$(grep -rnE 'struct Factorisation[[:space:]]*\{' src tests || true)"
report "functions that count the usable processors" \
  "$(grep -rnE 'sched_getaffinity|hardware_concurrency|_SC_NPROCESSORS' src tests || true)"
report "seeds made outside the test kit (tests/test_kit.h)" \
  "$(grep -rnE 'random_device|[^_a-z]seed\(\)[[:space:]]*\{' tests | grep -v '^tests/test_kit.h:' || true)"
report "patience constants outside the test kit" \
  "$(grep -rnE '(constexpr|const)[^=;(]*[Pp]atience[A-Za-z_]*[[:space:]]*(\{|=)' tests |
    grep -v '^tests/test_kit.h:' || true)"
