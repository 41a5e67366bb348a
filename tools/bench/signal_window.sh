#!/usr/bin/env bash
# Measures how long after its start a stop signal still ends quillora-run or
# the program by the signal's own default action, before main() has put the
# handler in place (loading the libraries takes most of it). SIGTERM is sent
# at growing delays after the start, and each run is told by how it ended:
# by the signal itself, or by the handler (128 + 15, or the tool's own end
# once it is done).
#
# Usage: tools/bench/signal_window.sh [BUILD_DIR]
#   RUNS=n     runs per delay (default 10)
#   STEP=ms    the step between delays (default 5)
#   BUSY=n     n busy loops beside the runs, for a loaded machine (default 0)
# Prints, for each program, the delays at which the signal itself ended a
# run, and the largest of them: the window before the handler.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${RUNS:-10}
step=${STEP:-5}
loaded=${BUSY:-0}
for program in "$build/tools/quillora-run/quillora-run" "$build/shell/pdfquillora"; do
  [ -x "$program" ] || { echo "build first: $program is missing" >&2; exit 1; }
done
source "$here/tools/bench/scratch.sh"
scratch window
busy "$loaded"
export QT_QPA_PLATFORM=offscreen PDFQUILLORA_NO_VIEWER=1 PDFQUILLORA_UPDATE_URL= TMPDIR=$work
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

# quillora-run --help makes nothing and ends by itself soon after main();
# the program waits in its event loop until the signal ends it.
for command in "$build/tools/quillora-run/quillora-run --help" "$build/shell/pdfquillora"; do
  echo "${command#"$build"/}:"
  perl -MTime::HiRes=usleep -MPOSIX=:sys_wait_h -e '
    my ($runs, $step, @command) = @ARGV;
    my $largest = -1;
    for (my $ms = 0; $ms <= 2000; $ms += $step) {
      my ($bySignal, $handled) = (0, 0);
      for my $r (1 .. $runs) {
        my $pid = fork() // die "fork: $!";
        if ($pid == 0) {
          open(STDOUT, ">", "/dev/null"); open(STDERR, ">", "/dev/null");
          $SIG{$_} = "DEFAULT" for qw(TERM INT HUP);
          exec(@command) or POSIX::_exit(127);
        }
        usleep($ms * 1000);
        kill("TERM", $pid);
        my $waited = 0;
        while (waitpid($pid, WNOHANG) == 0) {
          if (++$waited > 10000) { kill("KILL", $pid); waitpid($pid, 0); last; }
          usleep(1000);
        }
        WIFSIGNALED($?) && WTERMSIG($?) == 15 ? $bySignal++ : $handled++;
      }
      printf "  %4d ms: ended by the signal itself %2d of %d\n", $ms, $bySignal, $runs if $bySignal;
      $largest = $ms if $bySignal;
      last if $largest >= 0 && $ms >= $largest + 10 * $step;
    }
    print "  largest delay at which the signal itself still ended a run: $largest ms\n";
  ' "$runs" "$step" $command
done
