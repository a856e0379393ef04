#!/usr/bin/env bash
# Every benchmark once, for one iteration (a few seconds in all), so that
# none stops building or running unnoticed. Its figures mean nothing. A
# benchmark that crashes, reports an error or does not run fails the run.
# Usage: .ci/bench_smoke.sh BUILD_DIR
set -euo pipefail
for bench in "$1/bench/talx1_bench" "$1/bench/talx1_command_bench"; do
  name=$(basename "$bench")
  listed=$("$bench" --benchmark_list_tests | wc -l)
  if ! out=$("$bench" --benchmark_min_time=0.000001 --benchmark_format=json 2>/dev/null); then
    echo "benchmarks: the smoke run of $name failed"
    exit 1
  fi
  python3 -c '
import json, sys
runs = json.loads(sys.stdin.read())["benchmarks"]
bad = [r["name"] + ": " + r.get("error_message", "") for r in runs if r.get("error_occurred")]
for line in bad: print("benchmarks: " + line)
listed = int(sys.argv[1])
if len(runs) != listed: print("benchmarks: %d of %d ran" % (len(runs), listed))
sys.exit(1 if bad or len(runs) != listed else 0)
' "$listed" <<<"$out"
  echo "benchmarks: all $listed of $name ran once"
done
