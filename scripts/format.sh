#!/usr/bin/env bash
# Lays out every C++ source of the tree by .clang-format.
#
#   bash scripts/format.sh           # rewrite the files in place
#   bash scripts/format.sh --check   # name the files that differ; exit 1 if any
#
# Control tables keep one control to a line between "clang-format off" and
# "clang-format on" comments, so that a row reads as one row.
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
  for f in "${files[@]}"; do
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then
      echo "$f"
      status=1
    fi
  done
  exit $status
fi
clang-format --style=file -i "${files[@]}"
