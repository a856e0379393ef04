#!/usr/bin/env bash
# Fails when a source file includes a subsystem above its own (the layers are
# platform <- formula <- ui <- objects <- analysis, stats, geometry <- shell;
# the middle three do not include each other), or when any file but the SDL
# backend includes SDL.
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
  case "$1" in
    platform) echo 0 ;; formula) echo 1 ;; ui) echo 2 ;; objects) echo 3 ;;
    analysis|stats|geometry) echo 4 ;; shell) echo 5 ;; *) echo -1 ;;
  esac
}

status=0
while IFS= read -r file; do
  own=$(echo "$file" | cut -d/ -f2)
  own_rank=$(rank "$own")
  [ "$own_rank" -ge 0 ] || continue
  while IFS= read -r included; do
    inc_rank=$(rank "$included")
    [ "$inc_rank" -ge 0 ] || continue
    if [ "$inc_rank" -gt "$own_rank" ] || { [ "$inc_rank" -eq "$own_rank" ] && [ "$included" != "$own" ]; }; then
      echo "layers: $file includes $included/ (above or beside $own/)"
      status=1
    fi
  done < <(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)/.*|\1|p' "$file")
done < <(git ls-files 'src/*.cpp' 'src/*.h' 'src/*.def')

while IFS= read -r file; do
  [ "$file" = "src/platform/sdl_backend.cpp" ] && continue
  if grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL2?[/_.A-Za-z]*' "$file"; then
    echo "layers: $file includes SDL (only src/platform/sdl_backend.cpp may)"
    status=1
  fi
done < <(git ls-files '*.cpp' '*.h' '*.cc' '*.hpp')

[ "$status" -eq 0 ] && echo "layers: every include points down"
exit "$status"
