#!/usr/bin/env bash
# Imposition against a plain page copy. For three generated sources (1,000
# and 10,000 A5 pages of text, and an image-heavy book whose every page is a
# JPEG of its own, a few hundred MB), the headless run (quillora-run, A5
# pages four-up with crop marks) and `qpdf --empty --pages SRC -- OUT` run in
# turn, A B A B ...; each pair gives one ratio and the median ratio is
# printed, so a machine whose speed drifts still gives a fair figure. Then
# the diagram's redraw time (eight-page A4) from its own benchmark.
#
# Usage: tools/bench/bench_layout_host.sh [BUILD_DIR]
#   RUNS=n        pairs per source (default 5)
#   SOURCES=list  which sources, from "1000 10000 images" (default all)
#   BENCH_TMP=dir where the sources and outputs go (default a new folder in
#                 /tmp; the image-heavy source alone takes about 400 MB)
# Every figure is of the whole process: start-up and exit included. Peak is
# the maximum resident set size /usr/bin/time reports.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${RUNS:-5}
sources=${SOURCES:-1000 10000 images}
driver=$build/tools/bench/quillora_bench_host
run=$build/tools/quillora-run/quillora-run
diagram=$build/tests/geometry/diagram/bench_diagram
for tool in "$driver" "$run"; do
  [ -x "$tool" ] || { echo "build first: $tool is missing" >&2; exit 1; }
done
command -v qpdf >/dev/null || { echo "qpdf is not installed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (package time)" >&2; exit 1; }

work=$(mktemp -d "${BENCH_TMP:-/tmp}/quillora-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen PDFQUILLORA_NO_VIEWER=1 PDFQUILLORA_OUTPUT_DIR=$work/out
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

now() { date +%s.%N; }
peak() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1"; }
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
mib() { echo "scale=1; $1 / 1024" | bc; }

# One timed run: wall seconds on stdout, peak memory into $2.
timed() {
  local log=$1; shift
  local start; start=$(now)
  /usr/bin/time -v -o "$log" "$@" > "$work/stdout" 2>&1 || { cat "$work/stdout" "$log" >&2; return 1; }
  echo "$(now) - $start" | bc
}

printf '%-10s %9s %9s %8s %12s %12s %10s %10s\n' source pages ratio pairs "host s" "qpdf s" "host MiB" "qpdf MiB"
results=()
for source in $sources; do
  src=$work/$source.pdf
  case $source in
    images) pages=200; "$driver" make-images $pages "$src" ;;
    *) pages=$source; "$driver" make-source "$pages" "$src" ;;
  esac
  ratios=() host_s=() qpdf_s=() host_kb=() qpdf_kb=()
  for _ in $(seq "$runs"); do
    rm -rf "$PDFQUILLORA_OUTPUT_DIR" "$work/copy.pdf"
    h=$(timed "$work/host.time" "$run" --set PageX=148 --set PageY=210 --set ruvuvora=2 --add "$src")
    rm -f "$work/copy.pdf"
    q=$(timed "$work/qpdf.time" qpdf --empty --pages "$src" -- "$work/copy.pdf")
    ratios+=("$(echo "$h / $q" | bc -l)")
    host_s+=("$h") qpdf_s+=("$q")
    host_kb+=("$(peak "$work/host.time")") qpdf_kb+=("$(peak "$work/qpdf.time")")
  done
  printf '%-10s %9d %9.2f %8d %12.3f %12.3f %10s %10s\n' "$source" "$pages" "$(median "${ratios[@]}")" "$runs" \
    "$(median "${host_s[@]}")" "$(median "${qpdf_s[@]}")" "$(mib "$(median "${host_kb[@]}")")" \
    "$(mib "$(median "${qpdf_kb[@]}")")"
  out=$(ls "$PDFQUILLORA_OUTPUT_DIR"/*.pdf)
  results+=("$(printf '%-10s source %d bytes, imposed %d bytes, qpdf copy %d bytes' "$source" \
    "$(stat -c %s "$src")" "$(stat -c %s "$out")" "$(stat -c %s "$work/copy.pdf")")")
  rm -f "$src"
done
echo
printf '%s\n' "${results[@]}"

echo
if [ -x "$diagram" ]; then
  # A redraw of the same settings, a repaint of a new size, and the same on one thread.
  "$diagram" --benchmark_filter='BM_ZumenEightPage(A4|NewSizeEachTime|NewSizeOneThread)$' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median' |
    awk '{sub(/_median$/, "", $1); printf "diagram %-36s median %s %s wall, %s %s cpu\n", $1, $2, $3, $4, $5}'
else
  echo "diagram redraw: $diagram was not built (needs the benchmark library)"
fi
