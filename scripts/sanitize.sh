#!/bin/bash
# Builds the program and its tests with the address and undefined-behaviour
# sanitizers (leak checking on) into build-sanitize/, and runs every test
# there. Any sanitizer finding fails the test that caused it.
#
#   bash scripts/sanitize.sh            # build and run every test
#   bash scripts/sanitize.sh -R Host    # extra arguments go to ctest
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLORA_SANITIZE_DIR:-$here/build-sanitize}
jobs=${QUILLORA_JOBS:-4}

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$build" -j"$jobs"

# Leaks that belong to the system libraries' one-time state (fontconfig's
# cache, the GPU-less OpenGL stub Qt probes) are not ours to mend; each is
# named in the suppression file with the reason.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$here/scripts/sanitize.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen PDFQUILLORA_NO_VIEWER=1
cd "$build"
ctest --output-on-failure -j"$jobs" --timeout 600 "$@"
