#!/usr/bin/env bash
# Lays out every C++ source of the tree by .clang-format.
#
#   bash scripts/format.sh           # rewrite the files in place
#   bash scripts/format.sh --check   # name the files that differ; exit 1 if any
#
# Control tables keep one control to a line between "clang-format off" and
# "clang-format on" comments, so that a row reads as one row.
#
# clang-format 14 with "Standard: c++20" reads a variable named `import` or
# `module` as a module declaration and lays out the rest of the function
# wrongly; the damage is a fixed point of the formatter, so comparing its
# output with the file does not see it. The check therefore also refuses
# such names.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if ! command -v clang-format >/dev/null 2>&1; then
  export DEBIAN_FRONTEND=noninteractive
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends clang-format
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  status=0
  # Names the formatter would take for a keyword: outside comments and
  # strings, "import" or "module" used as a variable.
  keyword_names=$(grep -nE '(^|[^A-Za-z0-9_"/])(import|module)[[:space:]]*([.;,=)]|->)' "${files[@]}" |
                  grep -vE ':[0-9]+:[[:space:]]*(//|\*)' || true)
  if [ -n "$keyword_names" ]; then
    echo "$keyword_names"
    echo "  ^ a variable named import or module: clang-format 14 reads it as a C++20 keyword; rename it"
    status=1
  fi
  # One file a process, all processors at once.
  wrong=$(printf '%s\0' "${files[@]}" |
          xargs -0 -n 1 -P "$(nproc)" sh -c 'clang-format --style=file "$1" | cmp -s - "$1" || echo "$1"' sh)
  if [ -n "$wrong" ]; then
    echo "$wrong"
    echo "  ^ not laid out by .clang-format: run bash scripts/format.sh and read what it changed"
    status=1
  fi
  exit $status
fi
clang-format --style=file -i "${files[@]}"
