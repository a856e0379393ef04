#!/usr/bin/env bash
# Fuzzes every target of a fuzz build for a bounded time, as many at once as
# there are cores, each from its committed seeds (fuzz/corpus/<target>/; new
# inputs go to a scratch directory, the seeds stay as they are). Prints each
# target's final coverage; on a crash, a leak, a sanitizer report or an input
# that runs longer than 10 s, prints the end of the log and the saved input
# and exits 1.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET (45)]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="$(cd "$1" && pwd)"
root="$(pwd)"
seconds="${2:-45}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

targets=()
for f in "$build_dir"/fuzz/fuzz_*; do
  [ -x "$f" ] && [ -f "$f" ] && targets+=("$(basename "$f")")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build_dir/fuzz" >&2; exit 1; }

run_one() {
  local name="$1"
  local flags=()
  # The formula target reads at most 255 bytes, as a formula text holds; the
  # desktops of the seeds (five objects; a sample, a table and a polyline)
  # are up to 15 KB.
  [ "$name" = fuzz_formula ] && flags+=(-max_len=255)
  [ "$name" = fuzz_desktop ] && flags+=(-max_len=16384)
  # The number field target refills its buffer every few dozen bytes: a
  # kilobyte crosses plenty of refills.
  [ "$name" = fuzz_number_field ] && flags+=(-max_len=1024)
  mkdir -p "$scratch/$name"
  (cd "$scratch/$name" &&
    "$build_dir/fuzz/$name" -max_total_time="$seconds" -timeout=10 \
      -artifact_prefix="$scratch/$name/" "${flags[@]}" \
      "$scratch/$name" "$root/fuzz/corpus/$name" >"$scratch/$name.log" 2>&1) || {
    echo "$name FAILED:"
    tail -40 "$scratch/$name.log"
    for a in "$scratch/$name"/crash-* "$scratch/$name"/leak-* "$scratch/$name"/timeout-* \
             "$scratch/$name"/oom-*; do
      [ -f "$a" ] && { echo "input ($a):"; od -c "$a" | head -40; }
    done
    return 1
  }
  echo "$name: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$scratch/$name.log" | tail -1)"
}
export -f run_one
export scratch seconds build_dir root

jobs="$(nproc)"
[ "$jobs" -gt ${#targets[@]} ] && jobs=${#targets[@]}
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
