#!/usr/bin/env bash
# Sets up, builds, checks the layout of the sources and runs every test headless.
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
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
if [ "$layout" -ne 0 ]; then
  echo "The sources are not laid out by .clang-format (see above): bash scripts/format.sh" >&2
fi
if [ "$layers" -ne 0 ]; then
  echo "An include runs up the layers (see above): scripts/check_layers.sh" >&2
fi
if [ "$layout" -ne 0 ] || [ "$layers" -ne 0 ]; then
  exit 1
fi
