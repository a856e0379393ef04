#!/usr/bin/env bash
# Sets everything up, builds and starts the program. Usage: tools/run.sh [uk] [EGA|CGA|VGA|HERC]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh build
cmake --build build --target talx1 talx1-uk
exe=build/talx1
if [ "${1:-}" = "uk" ]; then exe=build/talx1-uk; shift; fi
exec "$exe" "$@"
