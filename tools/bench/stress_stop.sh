#!/usr/bin/env bash
# Stops quillora-run at random moments, many times over, and counts what a
# stop must never do: leave anything in TMPDIR, leave a process (Ghostscript)
# running after the tool, or end with a status that disagrees with the
# output folder (0 needs the written file and "面付けが終わりました。", 128 + N
# needs an empty folder and "中断しました。", anything else disagrees).
#
# Six kinds of job, in turn: six slow EPS files (about 0.4 s of Ghostscript
# each) and 200 PDF pages; three slow EPS files alone; one quick EPS and
# 2,000 pages; 200 PDF pages; 4 PDF pages; a template stored (its preference
# file must hold the new template after a 0 and be unchanged after 128 + N).
# Each run has its own TMPDIR and output folder, and is sent SIGTERM, SIGHUP
# or SIGINT at a random moment within the time the job takes; every third
# run is sent a second signal 0-30 ms after the first. With GROUP=1 each
# signal goes to the tool's whole process group, as Ctrl+C in a terminal
# sends SIGINT, and to every process the tool started (Ghostscript, which
# runs in a group of its own), as a service manager that stops a service
# sends it to all of the service's processes: the running Ghostscript gets
# it too, and dies of it while the tool stops.
#
# Usage: tools/bench/stress_stop.sh [BUILD_DIR]
#   RUNS=n       runs in all (default 360)
#   BUSY=n       n busy loops beside the runs, for a loaded machine (default 0)
#   GROUP=1      the signals go to the whole process group and to the tool's
#                children (default: the tool)
#   BENCH_TMP=d  where the scratch folder goes (default /tmp)
# Prints one line per fault and the totals; exits 1 when any were found.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${RUNS:-360}
loaded=${BUSY:-0}
group=${GROUP:-0}
tool=$build/tools/quillora-run/quillora-run
[ -x "$tool" ] || { echo "build first: $tool is missing" >&2; exit 1; }
for command in gs qpdf; do
  command -v $command >/dev/null || { echo "$command is not installed" >&2; exit 1; }
done

source "$here/tools/bench/scratch.sh"
scratch stress
# A copy of its own, which a build meanwhile does not change.
cp "$tool" "$work/quillora-run"
tool=$work/quillora-run
# A conversion is never cut short by its time limit here, however loaded
# the machine: a slow EPS that passed the default 5 s would fail its run by
# itself, which is not what is counted.
export QT_QPA_PLATFORM=offscreen PDFQUILLORA_NO_VIEWER=1 XDG_CONFIG_HOME=$work/config PDFQUILLORA_EPS_SECONDS=600
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The sources.
cd "$work"
eps() { printf '%%!PS-Adobe-3.0 EPSF-3.0\n%%%%BoundingBox: 0 0 144 72\n%s showpage\n' "$2" >"$1"; }
eps quick.eps '0 0 1 setrgbcolor 0 0 144 72 rectfill'
for n in 1 2 3 4 5 6; do
  # About 0.4 s of Ghostscript's time, each file apart so that none is
  # taken from the converted files.
  eps "slow$n.eps" "usertime 400 add { dup usertime lt { exit } if } loop pop $n 0 144 72 rectfill"
done
printf '%%!PS\n<< /PageSize [420 595] >> setpagedevice 0 0 moveto 100 100 lineto stroke showpage\n' >one.ps
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile=one.pdf one.ps
qpdf --empty --pages $(printf 'one.pdf %.0s' $(seq 100)) -- p100.pdf
qpdf --empty --pages p100.pdf p100.pdf -- p200.pdf
qpdf --empty --pages $(printf 'p200.pdf %.0s' $(seq 10)) -- p2000.pdf
qpdf --empty --pages one.pdf one.pdf one.pdf one.pdf -- p4.pdf

settings=(--set ruvuvora=2 --set PageX=148 --set PageY=210)
job() {
  case $1 in
    0) echo "${settings[@]}" --add slow1.eps --add slow2.eps --add slow3.eps --add slow4.eps --add slow5.eps \
         --add slow6.eps --add p200.pdf ;;
    1) echo "${settings[@]}" --add slow1.eps --add slow2.eps --add slow3.eps --blank ;;
    2) echo "${settings[@]}" --add quick.eps --add p2000.pdf ;;
    3) echo "${settings[@]}" --add p200.pdf ;;
    4) echo "${settings[@]}" --add p4.pdf ;;
    5) echo "${settings[@]}" --save-template stored ;;
  esac
}
kinds=6

# A first template, so that a stored one replaces the preference file.
"$tool" "${settings[@]}" --save-template first >/dev/null
pref=$XDG_CONFIG_HOME/PDFQuillora/Ruvuvora212.pref
cp "$pref" pref.first

busy "$loaded"

# How long each kind takes, unstopped (on the busy machine, when it is to
# be busy): the signals land within that time.
declare -a took
for ((k = 0; k < kinds; k++)); do
  mkdir -p "time/$k/tmp" "time/$k/out"
  start=$(date +%s%N)
  TMPDIR=$work/time/$k/tmp PDFQUILLORA_OUTPUT_DIR=$work/time/$k/out "$tool" $(job $k) >/dev/null 2>&1 || true
  took[$k]=$((($(date +%s%N) - start) / 1000))
  cp pref.first "$pref"
  echo "job $k takes $((took[$k] / 1000)) ms unstopped"
done

left=0 outlived=0 disagreed=0 early=0
signals=(15 1 2)
for ((r = 0; r < runs; r++)); do
  k=$((r % kinds))
  run=$work/runs/$r
  mkdir -p "$run/tmp" "$run/out"
  first=${signals[$((RANDOM % 3))]}
  delay=$((RANDOM * 32768 + RANDOM))
  delay=$((delay % (took[$k] * 11 / 10 + 1)))
  # The signals as a terminal leaves them (a background job would have
  # SIGINT ignored, and the tool keeps it so), and a parent that tells an
  # exit status from a death by a signal, which the shell does not. The tool
  # leads a process group of its own, as a terminal's foreground job does.
  TMPDIR=$run/tmp PDFQUILLORA_OUTPUT_DIR=$run/out perl -e '
    my ($pidFile, $statusFile) = splice(@ARGV, 0, 2);
    my $pid = fork() // die "fork: $!";
    if ($pid == 0) { setpgrp(0, 0); exec(@ARGV) or exit(127); }
    setpgrp($pid, $pid);
    open(my $p, ">", $pidFile) or die; print $p $pid; close($p);
    waitpid($pid, 0);
    open(my $s, ">", $statusFile) or die;
    print $s (($? & 127) ? "signal " . ($? & 127) : "exit " . ($? >> 8)), "\n"; close($s);
  ' "$run/pid" "$run/status" env --default-signal=INT,TERM,HUP "$tool" $(job $k) >"$run/stdout" 2>"$run/stderr" &
  parent=$!
  until [ -s "$run/pid" ]; do sleep 0.001; done
  pid=$(cat "$run/pid")
  target=$pid
  [ "$group" = 1 ] && target=-$pid
  sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
  # The tool first: a Ghostscript that a signal ended before the tool had
  # one of its own is a failure the tool rightly reports (1, no file).
  send() {
    kill -"$1" -- "$target" 2>/dev/null || true
    if [ "$group" = 1 ]; then pkill -"$1" -P "$pid" 2>/dev/null || true; fi
  }
  send "$first"
  second=
  if ((r % 3 == 2)); then
    second=${signals[$((RANDOM % 3))]}
    sleep "0.0$(printf '%02d' $((RANDOM % 31)))"
    send "$second"
  fi
  wait "$parent"
  read -r how status <"$run/status"

  what="run $r (job $k, signal $first${second:+ and $second} after $((delay / 1000)) ms, $how $status)"
  if [ -n "$(ls -A "$run/tmp")" ]; then
    echo "$what left in TMPDIR: $(cd "$run/tmp" && find . -mindepth 1 | head -5 | tr '\n' ' ')"
    left=$((left + 1))
  fi
  if pgrep -f "$run/" >/dev/null; then
    echo "$what: still running after the tool: $(pgrep -af "$run/" | head -3 | tr '\n' ' ')"
    pkill -9 -f "$run/" || true
    outlived=$((outlived + 1))
  fi
  # Two signals a few milliseconds apart may be taken in either order: the
  # status may name either.
  stoppedBy() { [ "$1" -eq "$first" ] || { [ -n "$second" ] && [ "$1" -eq "$second" ]; }; }
  files=$(ls -A "$run/out" | wc -l)
  said=$(cat "$run/stdout")
  stopped=$(cat "$run/stderr")
  if [ "$how" = signal ]; then
    # The signal came before the tool could take it (its handler is
    # installed first thing in main()): nothing was made, nothing said.
    ok=0
    stoppedBy "$status" && [ "$files" -eq 0 ] && [ -z "$said$stopped" ] && ok=1
    early=$((early + ok))
    [ "$k" -eq 5 ] && { cmp -s "$pref" pref.first || ok=0; }
    cp pref.first "$pref"
  elif [ "$k" -eq 5 ]; then
    changed=0
    cmp -s "$pref" pref.first || changed=1
    ok=0
    [ "$status" -eq 0 ] && [ "$changed" -eq 1 ] && [ -z "$stopped" ] && ok=1
    stoppedBy $((status - 128)) && [ "$changed" -eq 0 ] && [ "$stopped" = "中断しました。" ] && ok=1
    cp pref.first "$pref"
  else
    ok=0
    [ "$status" -eq 0 ] && [ "$files" -eq 1 ] && [[ $said == *面付けが終わりました* ]] && [ -z "$stopped" ] && ok=1
    stoppedBy $((status - 128)) && [ "$files" -eq 0 ] && [ "$stopped" = "中断しました。" ] &&
      [[ $said != *面付けが終わりました* ]] && ok=1
  fi
  if [ "$ok" -eq 0 ]; then
    echo "$what disagrees: $files file(s) written, stderr '$stopped', stdout '$(tail -c 120 "$run/stdout" | tr '\n' ' ')'"
    disagreed=$((disagreed + 1))
  fi
  rm -rf "$run"
done

echo "runs: $runs$([ "$group" = 1 ] && echo " (signals to the whole group)")  left in TMPDIR: $left  outlived the tool: $outlived  status and output disagree: $disagreed" \
  " (ended by the signal itself before the tool could take it, nothing made: $early)"
[ $((left + outlived + disagreed)) -eq 0 ]
