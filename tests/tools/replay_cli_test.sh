#!/usr/bin/env bash
# The replay tool as a user runs it: exit codes and messages for scripts that
# cannot be read, outputs that cannot be written to their last byte, a
# screenshot asked for after the program has ended, and a confined program.
# Usage: replay_cli_test.sh PATH_TO_TALX1_REPLAY
set -u
replay="$(realpath "$1")"
work="$(mktemp -d /tmp/talx1-replay-cli-XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"
passed=0
failed=0

# expect CODE PATTERN -- ARGS...: the tool exits with CODE and stderr matches PATTERN.
expect() {
  local code="$1" pattern="$2"
  shift 3
  local err rc
  err="$("$replay" "$@" 2>&1 >/dev/null)"
  rc=$?
  if [ "$rc" -eq "$code" ] && [[ "$err" =~ $pattern ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: talx1-replay $* -> exit $rc (wanted $code), stderr: $err"
  fi
}

mkdir scripts.d
expect 2 "scripts.d: is a directory" -- scripts.d
expect 2 "missing.txt" -- missing.txt

# A full disk, as a full device made here (as root only: never the machine's own).
if [ "$(id -u)" -eq 0 ] && mknod full c 1 7 2>/dev/null; then
  printf 'Enter\nstate full\n' >state.txt
  expect 1 "state.txt:2: cannot write the state" -- state.txt
  printf 'texts full\n' >texts.txt
  expect 1 "texts.txt:1: cannot write the texts" -- texts.txt
  printf 'shot full\n' >shot.txt
  expect 1 "^shot.txt:1: cannot write the screenshot$" -- shot.txt
  rm -f full
fi

# "Выход" in the last menu, then a shot: the program has ended.
printf 'Left\nEnter\nDown\nDown\nEnter\nshot after.png\n' >ended.txt
expect 1 "ended.txt:6: the program has ended" -- ended.txt
[ -e after.png ] && { failed=$((failed + 1)); echo "FAILED: a shot was written after the end"; }

printf 'shot a.png\ntexts a.txt\nstate a.json\n' >ok.txt
expect 0 "^$" -- ok.txt
for f in a.png a.txt a.json; do
  [ -s "$f" ] || { failed=$((failed + 1)); echo "FAILED: $f not written"; }
done

# A desktop that cannot be saved keeps the program open at the first close;
# the tool's end asks a second time, and the program says it did not save.
mkdir -p blocked/TALX1.DSK
printf 'Enter\n' >blocked.txt
expect 0 "TALX1.DSK" -- --dir blocked blocked.txt
[ -d blocked/TALX1.DSK ] || { failed=$((failed + 1)); echo "FAILED: TALX1.DSK replaced"; }

# Confined to prog/: a save typed to lead out is refused, the desktop of the
# end goes inside, the reports beside the tool; a root that is missing or does
# not hold --dir starts nothing.
mkdir prog
printf 'Enter\nF2\nEnter\ntype ../escape.dsk\nEnter\nEnter\nstate confined.json\n' >confined.txt
expect 0 "^$" -- --root prog confined.txt
[ -e escape.dsk ] && { failed=$((failed + 1)); echo "FAILED: a save left the root"; }
[ -s confined.json ] && [ ! -e prog/confined.json ] ||
  { failed=$((failed + 1)); echo "FAILED: the state is not beside the tool"; }
[ -f prog/TALX1.DSK ] || { failed=$((failed + 1)); echo "FAILED: no desktop inside the root"; }
expect 1 "did not start \(directory missing\)" -- --root missing ok.txt
expect 1 "did not start" -- --root prog --dir scripts.d ok.txt
expect 2 "usage" -- --timeout 0 ok.txt

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
