#!/usr/bin/env bash
# Peak memory of quillora-run converting an EPS that prints without end
# (`{ s print } loop`, 64 KiB a turn), beside one that converts normally.
# The talking EPS runs until the conversion's time limit stops it; all the
# while Ghostscript's output comes as fast as the pipe takes it, and what the
# tool keeps of it decides how far its memory grows. Each job places the EPS
# and a one-page PDF on an A5 sheet.
#
# Usage: tools/bench/eps_output_memory.sh [BUILD_DIR]
#   RUNS=n       runs of each EPS (default 3)
#   LIMIT=s      the conversion's time limit, PDFQUILLORA_EPS_SECONDS
#                (default 10)
#   BENCH_TMP=d  where the scratch folder goes (default /tmp)
# Prints, for each EPS, the peak resident memory of every run (as
# /usr/bin/time reports it), the median, the time taken and the tool's last
# line of output, which for the talking EPS is the time limit's message.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${RUNS:-3}
limit=${LIMIT:-10}
tool=$build/tools/quillora-run/quillora-run
[ -x "$tool" ] || { echo "build first: $tool is missing" >&2; exit 1; }
command -v gs >/dev/null || { echo "gs is not installed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (package time)" >&2; exit 1; }

source "$here/tools/bench/scratch.sh"
scratch epsmem
export QT_QPA_PLATFORM=offscreen PDFQUILLORA_NO_VIEWER=1 PDFQUILLORA_EPS_SECONDS=$limit
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

cd "$work"
eps() { printf '%%!PS-Adobe-3.0 EPSF-3.0\n%%%%BoundingBox: 0 0 144 72\n%s\n' "$2" >"$1"; }
eps normal.eps '0 0 1 setrgbcolor 0 0 144 72 rectfill showpage'
eps talking.eps '/s 65536 string def { s print } loop'
printf '%%!PS\n<< /PageSize [420 595] >> setpagedevice 0 0 moveto 100 100 lineto stroke showpage\n' >one.ps
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile=one.pdf one.ps

echo "$tool, time limit ${limit} s"
for source in normal talking; do
  peaks=()
  for ((r = 1; r <= runs; r++)); do
    # A folder of its own for each run: nothing is taken from an earlier
    # conversion, and nothing of one is left for the next.
    mkdir -p "runs/$source$r/tmp" "runs/$source$r/out"
    start=$(date +%s%N)
    TMPDIR=$work/runs/$source$r/tmp PDFQUILLORA_OUTPUT_DIR=$work/runs/$source$r/out \
      /usr/bin/time -f %M -o "runs/$source$r/peak" "$tool" --set ruvuvora=1 --set PageX=148 --set PageY=210 \
      --add "$source.eps" --add one.pdf >"runs/$source$r/said" 2>&1 || true
    took=$((($(date +%s%N) - start) / 1000000))
    kib=$(tail -n 1 "runs/$source$r/peak")
    peaks+=("$kib")
    printf '  %-8s run %d: peak %4d MiB in %6d ms: %s\n' "$source" "$r" $((kib / 1024)) "$took" \
      "$(tail -n 1 "runs/$source$r/said")"
    rm -rf "runs/$source$r"
  done
  median=$(printf '%s\n' "${peaks[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  printf '%-8s median peak: %d MiB\n' "$source" $((median / 1024))
done
