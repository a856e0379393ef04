#!/usr/bin/env bash
# Sets everything up, builds with warnings as errors and runs every test.
# Usage: [JOBS=N] tools/test.sh [BUILD_DIR] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
shift || true
bash tools/setup.sh "$build_dir" -DTALX1_WERROR=ON "$@"
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}"
ctest --test-dir "$build_dir" -j "${JOBS:-$(nproc)}" --output-on-failure
# TALX1_WEB=1: the browser edition too, against this build.
if [ "${TALX1_WEB:-0}" = "1" ]; then
  bash tools/web/test.sh "$build_dir" "$build_dir-web"
fi
