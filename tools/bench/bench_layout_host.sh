#!/usr/bin/env bash
# Benchmark of the layout host: a 1,000-page A5 source imposed as 250
# four-page sides with crop marks, beside a plain page copy with qpdf.
# Usage: tools/bench/bench_layout_host.sh [BUILD_DIR] [PAGES]   (RUNS=n repeats, default 5)
# Times are wall clock of the whole process, best of the runs.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
pages=${2:-1000}
driver=$build/tools/bench/quillora_bench_host
[ -x "$driver" ] || { echo "build first: $driver is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen PDFQUILLORA_NO_VIEWER=1 PDFQUILLORA_OUTPUT_DIR=$work/out

src=$work/source.pdf
"$driver" make-source "$pages" "$src"
src_size=$(stat -c %s "$src")

peak() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1"; }
now() { date +%s.%N; }
runs=${RUNS:-5}
best() { printf '%s\n' "$@" | sort -g | head -1; }

# Each side is timed $runs times; the best run counts (the machine is shared).
qpdf_times=() host_times=() alone_times=()
for _ in $(seq "$runs"); do
  rm -f "$work/copy.pdf"
  start=$(now)
  /usr/bin/time -v -o "$work/qpdf.time" qpdf --empty --pages "$src" -- "$work/copy.pdf"
  qpdf_times+=("$(echo "$(now) - $start" | bc)")

  rm -rf "$PDFQUILLORA_OUTPUT_DIR"
  start=$(now)
  /usr/bin/time -v -o "$work/host.time" "$driver" impose "$src" "$pages" > "$work/host.out"
  host_times+=("$(echo "$(now) - $start" | bc)")
  alone_times+=("$(sed -n 2p "$work/host.out")")
done
qpdf_s=$(best "${qpdf_times[@]}")
host_s=$(best "${host_times[@]}")
qpdf_size=$(stat -c %s "$work/copy.pdf")
out=$(sed -n 1p "$work/host.out")
host_size=$(stat -c %s "$out")

echo "source:        $pages pages, $src_size bytes"
printf 'qpdf copy:     %.3f s, %d bytes, peak %d kB\n' "$qpdf_s" "$qpdf_size" "$(peak "$work/qpdf.time")"
printf 'layout host:   %.3f s (host alone %.3f s), %d bytes, peak %d kB, %d sides\n' \
  "$host_s" "$(best "${alone_times[@]}")" "$host_size" "$(peak "$work/host.time")" $((pages / 4))
printf 'time ratio:    %.2f (host / qpdf)\n' "$(echo "$host_s / $qpdf_s" | bc -l)"
printf 'size ratio:    %.3f (output / source), %.3f (output / qpdf copy)\n' \
  "$(echo "$host_size / $src_size" | bc -l)" "$(echo "$host_size / $qpdf_size" | bc -l)"
