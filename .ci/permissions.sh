#!/usr/bin/env bash
# The tests of real file permissions skip as root, who passes every check:
# run as root, this runs them again as an unprivileged user, each from a copy
# of its test program in a fresh directory that user owns (the tests make
# their own directories inside it). A test that fails or skips fails the run.
# Usage: .ci/permissions.sh BUILD_DIR
set -euo pipefail
build="$1"
user=nobody
group=$(id -gn "$user")
work=$(mktemp -d "${TMPDIR:-/tmp}/talx1-permissions-XXXXXX")
trap 'rm -rf "$work"' EXIT
chown "$user:$group" "$work"

run() {  # test program, test name
  local program="$work/$1" out
  install -m 0755 -o "$user" -g "$group" "$build/tests/$1" "$program"
  if ! out=$(setpriv --reuid="$user" --regid="$group" --clear-groups --reset-env \
               env TMPDIR="$work" HOME="$work" "$program" --gtest_filter="$2" 2>&1); then
    echo "$out"
    echo "permissions: $2 failed as $user"
    return 1
  fi
  if grep -q '^\[  SKIPPED \]' <<<"$out" || ! grep -q '^\[  PASSED  \] 1 test' <<<"$out"; then
    echo "$out"
    echo "permissions: $2 did not run as $user"
    return 1
  fi
  echo "permissions: $2 passed as $user"
}

run talx1_tests_platform_ru Replacing.RealPermissions
run talx1_tests_ui_ru FileChooser.RealPermissions
