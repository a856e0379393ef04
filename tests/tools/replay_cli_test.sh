#!/usr/bin/env bash
# The replay tool as a user runs it: exit codes and messages for scripts that
# cannot be read, outputs that cannot be written to their last byte, and a
# screenshot asked for after the program has ended.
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

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
