# For the benchmark scripts (sourced): a scratch folder of their own and,
# for a loaded machine, busy loops beside what they measure; both go when
# the script ends, however it ends.
#
#   scratch NAME   makes $work, a new folder quillora-NAME-XXXXXX in
#                  BENCH_TMP (default /tmp)
#   busy N         starts N busy loops

loops=()
cleanup() {
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -z "${work:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

scratch() { work=$(mktemp -d "${BENCH_TMP:-/tmp}/quillora-$1-XXXXXX"); }

busy() {
  local b
  for ((b = 0; b < $1; b++)); do
    (while :; do :; done) &
    loops+=($!)
  done
}
