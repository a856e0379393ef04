#!/usr/bin/env bash
# The tests of the code that runs on the worker threads (the pool itself, the
# scans and passes, the program through the driver) built with clang under
# ThreadSanitizer, and run: any report of a data race fails them.
# Usage: .ci/tsan.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="$1"
CC=clang CXX=clang++ bash tools/setup.sh "$build_dir" -DTALX1_WERROR=ON -DTALX1_TSAN=ON \
  -DTALX1_BENCH=OFF
tests=(talx1_tests_formula_ru talx1_tests_objects_ru talx1_tests_analysis_ru talx1_tests_e2e_ru)
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target "${tests[@]}" talx1_help \
  talx1_title_picture
export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
for t in "${tests[@]}"; do
  "$build_dir/tests/$t" --gtest_brief=1
done
echo "ThreadSanitizer: the tests of the worker threads passed"
