#!/usr/bin/env bash
# The random run against a stand-in for the replay tool that fails on chosen
# lines: a crash, a sanitizer report, an unexpected exit and a file written
# outside the program's root are found with their seeds and minimised to the
# one line that causes them (a file written inside the root is none); a hang
# and an unexpected exit of a given script are reported as such.
# Usage: detects_failures.sh RANDOM_RUN_TOOL
set -euo pipefail
tool="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

cat >"$dir/fake-replay" <<'FAKE'
#!/usr/bin/env bash
script="${!#}"
root=""
while [ $# -gt 1 ]; do [ "$1" = --root ] && root="$2"; shift; done
[ -d "$root" ] || exit 4
echo inside >"$root/made-inside.txt"
grep -qx 'Alt-O' "$script" && echo stray >"$root/../stray.txt"
grep -qx 'F7' "$script" && kill -SEGV $$
grep -qx 'Alt-Q' "$script" && { echo "x.cpp:1:2: runtime error: made up" >&2; exit 1; }
grep -qx 'type HANG-HERE' "$script" && sleep 30
grep -qx 'Alt-E' "$script" && exit 3
exit 0
FAKE
chmod +x "$dir/fake-replay"

fail() { echo "FAILED: $*"; cat "$dir/out.txt"; exit 1; }

status=0
"$tool" --replay "$dir/fake-replay" --seeds 30 --jobs 4 --out "$dir/found" >"$dir/out.txt" || status=$?
[ "$status" = 1 ] || fail "exit code $status, not 1"
grep -q 'crash, signal 11' "$dir/out.txt" || fail "no crash reported"
grep -q 'sanitizer report, x.cpp:1:2: runtime error: made up' "$dir/out.txt" || fail "no sanitizer report"
grep -q 'escape, wrote .*/stray.txt' "$dir/out.txt" || fail "no escape reported"
grep -qE '^random-run: [0-9]+ passed, [1-9][0-9]* failed$' "$dir/out.txt" || fail "no summary"
for f in "$dir"/found/seed-*.txt; do
  [ -f "$f" ] || fail "no minimised script written"
  head -1 "$f" | grep -qE '^# args: --edition (ru|uk)( --words [A-Z]+)?$' || fail "$f: no args line"
  steps="$(tail -n +2 "$f")"
  [ "$steps" = F7 ] || [ "$steps" = Alt-Q ] || [ "$steps" = Alt-E ] || [ "$steps" = Alt-O ] ||
    fail "$f not minimised: $steps"
done

printf '# args: --edition uk --words CGA\nEnter\ntype HANG-HERE\n' >"$dir/hang.txt"
printf '# args: --edition ru\nAlt-E\n' >"$dir/exit.txt"
printf '# args: --edition ru\nEnter\n' >"$dir/pass.txt"
status=0
"$tool" --replay "$dir/fake-replay" --timeout 1 --check "$dir/hang.txt" "$dir/exit.txt" \
  "$dir/pass.txt" >"$dir/out.txt" || status=$?
[ "$status" = 1 ] || fail "check: exit code $status, not 1"
grep -q 'hang.txt: hang (no end within 1 s)' "$dir/out.txt" || fail "no hang reported"
grep -q 'exit.txt: unexpected exit (exit code 3' "$dir/out.txt" || fail "no unexpected exit"
grep -qx 'random-run: 1 passed, 2 failed' "$dir/out.txt" || fail "check: no summary"
echo "random run failure detection passed"
