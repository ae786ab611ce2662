#!/usr/bin/env bash
# Checks the include graph of the program's sources: every folder of src/
# includes only the folders below it, and no files include each other in a
# circle (a file and its header count as one module). Prints every offending
# include or circle and exits with 1; exits with 0 when the graph is sound.
#
# Usage: tools/check_layers.sh [SRC_DIR]   (default: the src/ beside tools/)
set -euo pipefail

src=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}

# The folders each folder may include, besides itself. ui/ and primelist/
# stand side by side above core/: the list store never uses the terminal.
# sieve/, the sieve engine of the list's growth and of the far ranges, lies
# between core/ and primelist/.
declare -A allowed=(
  [core]=""
  [ui]="core"
  [sieve]="core"
  [primelist]="sieve core"
  [factor]="primelist sieve ui core"
  [range]="primelist sieve ui core"
  [listing]="primelist sieve ui core"
  [concat]="primelist sieve ui core"
  [command]="factor range listing concat primelist sieve ui core"
  [app]="command factor range listing concat primelist sieve ui core"
)

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
# One line per include of a file of the program: "from-file included-file".
(cd "$src" && grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' \
    --include='*.h' --include='*.cpp' --include='*.h.in' . || true) |
  sed -E 's|^\./||; s|:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"$| \1|' > "$edges"

status=0
while read -r from to; do
  from_dir=${from%%/*}
  to_dir=${to%%/*}
  [ "$to" = "$to_dir" ] && continue  # not a path into a folder of src/
  [ "$from_dir" = "$to_dir" ] && continue
  if [ -z "${allowed[$from_dir]+set}" ]; then
    echo "check_layers: src/$from_dir/ is a folder without a place among the layers" >&2
    status=1
    continue
  fi
  if [ -z "${allowed[$to_dir]+set}" ]; then
    continue  # generated into the build tree under the same folder names
  fi
  case " ${allowed[$from_dir]} " in
    *" $to_dir "*) ;;
    *)
      echo "check_layers: src/$from includes $to: $from_dir/ may include only: ${allowed[$from_dir]:-nothing}" >&2
      status=1
      ;;
  esac
done < "$edges"

# Circles between modules: tsort names the modules of each loop it finds.
modules=$(awk '{a = $1; b = $2; sub(/\.(h|cpp|h\.in)$/, "", a); sub(/\.(h|cpp|h\.in)$/, "", b)
                if (a != b) print a, b}' "$edges")
if ! loops=$(printf '%s\n' "$modules" | tsort 2>&1 >/dev/null) || [ -n "$loops" ]; then
  if [ -n "$loops" ]; then
    echo "check_layers: files include each other in a circle:" >&2
    printf '%s\n' "$loops" | sed -n 's/^tsort: \([^:]*\)$/  src\/\1/p' >&2
    status=1
  fi
fi

[ "$status" -eq 0 ] && echo "check_layers: the folders form layers and no files include each other in a circle"
exit "$status"
