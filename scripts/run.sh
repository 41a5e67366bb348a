#!/usr/bin/env bash
# Sets up, builds and starts the application. Without a display (a bare
# server or container) it starts on a virtual X server.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLORA_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting PDFQuillora on a virtual X server (xvfb-run)."
  exec xvfb-run -a "$build/shell/pdfquillora" "$@"
fi
exec "$build/shell/pdfquillora" "$@"
