#!/usr/bin/env bash
# Sets up, builds and runs every test headless.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLORA_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
export PDFQUILLORA_NO_VIEWER=1
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
