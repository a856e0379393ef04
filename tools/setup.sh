#!/usr/bin/env bash
# Installs what the build needs on a Debian machine (as root, or with sudo) and
# configures a build directory. Usage: tools/setup.sh [BUILD_DIR] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."

# librsvg2-bin: the tests render Print-Screen's SVG pictures with rsvg-convert.
packages=(build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
          libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev
          clang-format librsvg2-bin)
# The browser edition (TALX1_WEB=1): Debian's emscripten, node, and
# Chromium with its driver and selenium for the page's tests.
if [ "${TALX1_WEB:-0}" = "1" ]; then
  packages+=(emscripten nodejs chromium chromium-driver python3-selenium)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

build_dir="${1:-build}"
shift || true
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
