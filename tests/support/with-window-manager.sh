#!/bin/sh
# Runs one test program on a virtual X server of its own (Xvfb) with the
# openbox window manager, for the checks of what a window manager does with
# the program's windows (the ctest entries labelled "window-manager"):
#
#   with-window-manager.sh PROGRAM [ARGUMENTS...]
#
# Each run has its own server, on a display number Xvfb picks free, and its
# own openbox with a home and configuration folder of its own, so that runs
# in parallel and runs one after the other share nothing (openbox remembers
# when the operator last used a window and judges later windows by it).
# Without Xvfb, openbox or xprop the test is skipped (status 77) and the
# reason is printed; scripts/setup.sh installs them.
set -u

for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillora-x-XXXXXX") || exit 1
xvfb=
wm=
# Ends a process of ours and waits for it, killing it outright should it
# not end within five seconds of being asked.
stop() {
  kill "$1" 2>/dev/null || return 0
  (sleep 5 && kill -9 "$1") >/dev/null 2>&1 &
  killer=$!
  wait "$1" 2>/dev/null
  kill "$killer" 2>/dev/null
}
finish() {
  [ -n "$wm" ] && stop "$wm"
  [ -n "$xvfb" ] && stop "$xvfb"
  rm -rf "$scratch"
}
# started PID WHAT LOG CHECK...: waits for CHECK to succeed while PID
# lives; else tells that WHAT did not start, with its log. The wait ends as
# soon as CHECK succeeds; its bound of a minute (as the tests' own waits,
# tests/support/Patience.h) only ends a start that hangs, and leaves a busy
# machine all the time it needs.
started() {
  pid=$1 what=$2 log=$3
  shift 3
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 1200 ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "$what did not start:"
      cat "$log"
      exit 1
    fi
    sleep 0.05
  done
}
trap finish EXIT
trap 'exit 143' INT TERM

# Xvfb writes the display number it took once it accepts connections; it
# does not reset when its last client goes, so that it ends when told to.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
started "$xvfb" "the virtual X server" "$scratch/xvfb.log" test -s "$scratch/display"
DISPLAY=":$(head -n 1 "$scratch/display")"
export DISPLAY

# Ready once it has started up to the end and runs the command it is given
# for then. It names itself on the root window as the manager much earlier,
# before it reads its configuration and takes the windows in; a window the
# test maps in between may never be taken in (openbox loses its request),
# which a busy machine makes likely.
mkdir -p "$scratch/home/.config"
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" \
  openbox --sm-disable --startup "touch '$scratch/openbox-running'" >"$scratch/openbox.log" 2>&1 &
wm=$!
started "$wm" openbox "$scratch/openbox.log" test -e "$scratch/openbox-running"

QT_QPA_PLATFORM=xcb "$@"
status=$?
exit "$status"
