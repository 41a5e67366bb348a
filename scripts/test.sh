#!/usr/bin/env bash
# Sets up, builds, checks the layout of the sources and runs every test:
# headless (offscreen) first, then the checks of what a window manager does
# with the windows, each on a virtual X server with openbox of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLORA_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
# Code that is not laid out by .clang-format fails the run, as a failing
# test does; the tests still run, so that one run tells everything.
layout=0
bash "$here/scripts/format.sh" --check || layout=$?
# So does an include that runs up the layers.
layers=0
bash "$here/scripts/check_layers.sh" || layers=$?
export QT_QPA_PLATFORM=offscreen
export PDFQUILLORA_NO_VIEWER=1
cd "$build"
offscreen=0
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 --label-exclude window-manager || offscreen=$?
# The tests labelled "window-manager" start their own Xvfb and openbox
# (tests/support/with-window-manager.sh) and use the X platform there.
windowManager=0
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 --label-regex window-manager || windowManager=$?
if [ "$layout" -ne 0 ]; then
  echo "The sources are not laid out by .clang-format (see above): bash scripts/format.sh" >&2
fi
if [ "$layers" -ne 0 ]; then
  echo "An include runs up the layers (see above): scripts/check_layers.sh" >&2
fi
if [ "$offscreen" -ne 0 ]; then
  echo "Tests failed offscreen (see above)." >&2
fi
if [ "$windowManager" -ne 0 ]; then
  echo "Tests failed under the window manager (see above): ctest -L window-manager" >&2
fi
if [ "$layout" -ne 0 ] || [ "$layers" -ne 0 ] || [ "$offscreen" -ne 0 ] || [ "$windowManager" -ne 0 ]; then
  exit 1
fi
