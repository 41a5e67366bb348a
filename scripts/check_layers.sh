#!/usr/bin/env bash
# Checks that the source folders form layers: a file includes headers only
# from its own folder and from folders added before it in the build.
#
# The layer order is the order in which CMake meets the folders: the top
# CMakeLists.txt adds them from the bottom layer up, and a folder that has
# folders of its own counts from where its own first library is declared
# (a folder above its subfolders adds them first). tests/ and tools/ stand
# on top of everything and are not checked.
#
#   bash scripts/check_layers.sh    # prints the order, then every wrong include; exit 1 if any
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

order=()
walk() {  # walk FOLDER: appends FOLDER and its subfolders in the order CMake meets them
  local dir=$1 listed=0 line sub
  while IFS= read -r line; do
    if [[ $line =~ ^[[:space:]]*add_subdirectory\(([A-Za-z0-9_/.-]+)\) ]]; then
      sub=${BASH_REMATCH[1]}
      [ "$dir" = . ] && sub_path=$sub || sub_path=$dir/$sub
      case $sub_path in tests | tools) continue ;; esac
      walk "$sub_path"
    elif [[ $line =~ ^[[:space:]]*add_(library|executable)\( ]] && [ $listed = 0 ] && [ "$dir" != . ]; then
      order+=("$dir")
      listed=1
    fi
  done <"$dir/CMakeLists.txt"
  if [ $listed = 0 ] && [ "$dir" != . ]; then order+=("$dir"); fi
}
walk .

declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done

echo "Layers, bottom first: ${order[*]}"
# One pass over every include of the sources: FILE<TAB>HEADER lines into awk,
# which knows each folder's place and names every include that goes up.
git ls-files '*.cpp' '*.h' | grep -v '^tests/\|^tools/' |
  xargs grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/[^"]*"' |
  sed 's/^\([^:]*\):[^"]*"\([^"]*\)".*/\1\t\2/' |
  awk -F'\t' -v layers="${order[*]}" '
    BEGIN { n = split(layers, l, " "); for (i = 1; i <= n; i++) rank[l[i]] = i }
    function layer(path,    d) {
      d = path
      while (sub(/\/[^\/]*$/, "", d)) if (d in rank) return d
      return ""
    }
    {
      from = layer($1); to = layer($2)
      if (from != "" && to != "" && rank[to] > rank[from]) {
        printf "%s includes %s: %s may not include %s, a layer above it\n", $1, $2, from, to
        bad = 1
      }
    }
    END { exit bad }'
