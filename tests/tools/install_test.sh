#!/usr/bin/env bash
# cmake --install into a prefix of its own, as a Debian user finds the result:
# the programs (whose --help and --version answer without a display), the
# icon in the hicolor theme named by both desktop entries, the man pages with
# their sections and only installed paths in FILES, and an uninstall by the
# install manifest that leaves nothing behind.
# Usage: install_test.sh BUILD_DIR
set -u
build="$(realpath "$1")"
work="$(mktemp -d /tmp/talx1-install-XXXXXX)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
passed=0
failed=0

check() {  # check DESCRIPTION COMMAND...: the command succeeds
  local what="$1"
  shift
  if "$@" >/dev/null 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $what"
  fi
}

# The whole install is the component "Unspecified": naming it keeps the
# build's own install_manifest.txt (a user's real install) untouched.
manifest="$build/install_manifest_Unspecified.txt"
rm -f "$manifest"
if ! cmake --install "$build" --prefix "$prefix" --component Unspecified >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "0 passed, 1 failed"
  exit 1
fi

for exe in talx1 talx1-uk talx1-replay talx1-replay-uk; do
  check "bin/$exe is installed" test -x "$prefix/bin/$exe"
done

# The icon: PNGs of their size, the SVG, and both desktop entries name it.
png_size() {  # the width and height from the PNG's header
  od -An -j16 -N8 -tu1 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'
}
for size in 48 128; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/talx1.png"
  check "the ${size}-pixel icon is a ${size}x${size} PNG" test "$(png_size "$icon" 2>/dev/null)" = "${size}x${size}"
done
check "the scalable icon is an SVG" grep -q "<svg " "$prefix/share/icons/hicolor/scalable/apps/talx1.svg"
for entry in talx1 talx1-uk; do
  desktop="$prefix/share/applications/$entry.desktop"
  check "$entry.desktop names the icon" grep -qx "Icon=talx1" "$desktop"
  check "$entry.desktop starts an installed program" \
    test -x "$prefix/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
done

# The man pages: the sections, and FILES names only what is installed here.
man1="$prefix/share/man/man1"
for page in talx1 talx1-replay; do
  for section in "EXIT STATUS" ENVIRONMENT FILES; do
    check "$page(1) has $section" grep -qx ".SH $section" "$man1/$page.1"
  done
  paths="$(sed -n '/^\.SH FILES/,/^\.SH /{s/^\.I //p}' "$man1/$page.1" | sed 's/\\-/-/g')"
  check "$page(1) names files" test -n "$paths"
  for path in $paths; do
    check "$page(1) FILES: $path is installed" test -f "$path"
  done
done
for alias in talx1-uk:talx1 talx1-replay-uk:talx1-replay; do
  check "${alias%%:*}(1) leads to ${alias##*:}(1)" grep -qx ".so man1/${alias##*:}.1" "$man1/${alias%%:*}.1"
done

# The installed programs answer without a display and name the installed data.
help="$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/talx1" --help)"
check "talx1 --help exits 0" test $? -eq 0
check "talx1 --help names the installed help file" grep -qF "$prefix/share/talx1/Talx1rus.Hlp" <<<"$help"
version="$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/talx1-uk" --version)"
check "talx1-uk --version exits 0" test $? -eq 0
check "talx1-uk --version names its edition" grep -q "^talx1-uk " <<<"$version"

# Uninstalling with the manifest leaves no file behind.
check "the manifest lists every installed file" \
  test "$(sort "$manifest")" = "$(find "$prefix" -type f -o -type l | sort)"
xargs -d '\n' rm -f <"$manifest"
check "the manifest's files are gone" test -z "$(find "$prefix" -type f -o -type l)"
rm -f "$manifest"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
