#!/usr/bin/env bash
# Counts what keeps the house in order, from the sources alone: system calls
# on the list files outside the store's system seam, mutable variables at
# file scope (and stateful statics) in src/, the public functions of
# ListFile, and the copies that should exist once. Prints one line per count
# with the places counted, so that a count can be checked by eye.
#
# Usage: tools/house_counts.sh [ROOT]   (default: the repository beside tools/)
set -euo pipefail

root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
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

# Mutable variables at namespace scope, and function-local statics that are
# not constant. The sources are read with their comments and literals blanked;
# a brace opens a namespace, or anything else (a class, a function, an
# initializer). A declaration is constant when it says constexpr, or const
# after its last '*' (a pointer to const is itself mutable).
mutable_at_file_scope() {
  awk '
    function is_constant(s) {
      if (s ~ /(^|[^A-Za-z0-9_])(constexpr|constinit[ ]+const)([^A-Za-z0-9_]|$)/) return 1
      sub(/=.*/, "", s)
      n = split(s, parts, "*")
      return parts[n] ~ /(^|[^A-Za-z0-9_])const([^A-Za-z0-9_]|$)/ ||
             parts[n] ~ /&/ && s ~ /(^|[^A-Za-z0-9_])const([^A-Za-z0-9_]|$)/
    }
    function judge(s, line) {
      gsub(/[ \t\n]+/, " ", s); sub(/^ /, "", s)
      if (s == "" || s ~ /^(using|typedef|template|namespace|friend|static_assert|extern|class|struct|enum|union|return)( |$|<)/) return
      declarator = s; sub(/=.*/, "", declarator)
      if (declarator ~ /[A-Za-z0-9_>]\(/) return  # a function, a macro or a call
      if (is_constant(s)) return
      printf "%s:%d: %s\n", FILENAME, line, s
    }
    FNR == 1 { depth = 0; split("", kind); stmt = ""; in_block_comment = 0 }
    {
      text = $0
      if (in_block_comment) { if (sub(/.*\*\//, "", text)) in_block_comment = 0; else next }
      gsub(/\/\*.*\*\//, "", text)
      if (sub(/\/\*.*/, "", text)) in_block_comment = 1
      gsub(/"([^"\\]|\\.)*"/, "\"\"", text); gsub(/'\''([^'\''\\]|\\.)*'\''/, "0", text)
      sub(/\/\/.*/, "", text)
      if (text ~ /^[ \t]*#/) next
      at_namespace_scope = 1
      for (i = 1; i <= depth; i++) if (kind[i] != "n") at_namespace_scope = 0
      for (c = 1; c <= length(text); c++) {
        ch = substr(text, c, 1)
        scoped = 1
        for (i = 1; i <= depth; i++) if (kind[i] != "n") scoped = 0
        if (ch == "{") {
          k = (stmt ~ /(^|[^A-Za-z0-9_])namespace([^A-Za-z0-9_]|$)|extern ""[ \t]*$/) ? "n" : "o"
          # An initializer at namespace scope keeps its statement going.
          if (depth > 0 && kind[depth] == "i") k = "i"
          if (k == "o" && scoped && stmt ~ /(=|[A-Za-z0-9_>])[ \t]*$|=/ && stmt !~ /(class|struct|enum|union)[ \t]/ && stmt !~ /\)[ \t]*(const|noexcept|override)?[ \t]*$/) k = "i"
          kind[++depth] = k
          if (k != "i") { stmt_start = 0; stmt = "" } else stmt = stmt ch
          continue
        }
        if (ch == "}") {
          closing = kind[depth]; depth--
          if (closing == "i") stmt = stmt ch; else stmt = ""
          continue
        }
        if (ch == ";") {
          inside_initializer = 0
          for (i = 1; i <= depth; i++) if (kind[i] == "i") inside_initializer = 1
          if (scoped && !inside_initializer) judge(stmt, stmt_line)
          else if (!scoped && stmt ~ /(^|[ \t])(static|thread_local)[ \t]/ && stmt !~ /static_assert|static_cast/) {
            s = stmt; gsub(/[ \t]+/, " ", s); sub(/^ /, "", s)
            if (!is_constant(s) && s !~ /\(.*\)[ ]*(const|override|noexcept)?[ ]*$/ || s ~ /=/ && !is_constant(s))
              printf "%s:%d: %s (a static)\n", FILENAME, stmt_line, s
          }
          if (!inside_initializer) stmt = ""; else stmt = stmt ch
          continue
        }
        if (stmt ~ /^[ \t]*$/ && ch !~ /[ \t]/) stmt_line = FNR
        stmt = stmt ch
      }
      stmt = stmt " "
    }
  ' "$@"
}
report "mutable variables at file scope, and stateful statics, in src/" \
  "$(mutable_at_file_scope $(find src -name '*.cpp' -o -name '*.h' | sort))"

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
