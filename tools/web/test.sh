#!/usr/bin/env bash
# Builds the browser edition and runs its tests: the replay scripts through the
# desktop and the node replay tools (the same screens and texts), the lesson
# link's codec under node, and the page in headless Chromium under selenium.
# Needs a desktop build beside it.
# Usage: tools/web/test.sh [NATIVE_BUILD_DIR] [WEB_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
native="${1:-build}"
web="${2:-build-web}"
# Debian's emscripten runs its JavaScript tools with node and needs Debian's
# node modules (acorn) on the module path.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# The help files and the title picture come from the desktop build.
emcmake cmake -S . -B "$web" -G Ninja -DTALX1_WEB=ON \
  -DTALX1_WEB_DATA_FILES="$(realpath "$native")/data" >/dev/null
cmake --build "$web" -j "${JOBS:-4}"
node tools/web/lesson_link_test.js
python3 tools/web/compare_replays.py "$native" "$web" "$web/replays"
/usr/bin/python3 tools/web/page_test.py "$web" "$native" "$web/page-test"
