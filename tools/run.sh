#!/usr/bin/env bash
# Sets everything up, builds and starts the program in the checkout (its
# TALX1.DSK and Print-Screen files are kept there). Usage: tools/run.sh [uk] [EGA|CGA|VGA|HERC]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh build
# The two editions with everything they start with (help files, title
# picture), and the rest of what cmake --install takes (the replay tools, the icon).
cmake --build build --target talx1_install_set
exe=build/talx1
if [ "${1:-}" = "uk" ]; then exe=build/talx1-uk; shift; fi
exec "$exe" "$@"
