#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The checks that CI runs besides ./test.sh: the format check, the release
# build with warnings as errors, the clang build with its tests, the
# ThreadSanitizer build with the tests of the parallel listing, and a short
# run of the settings fuzzer. Each step prints its time; any failure ends the
# run with a non-zero status.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test

jobs=$(nproc)
fuzz_seconds=${SCANROLL_FUZZ_SECONDS:-60}

step() {
  local name=$1
  shift
  local start=$SECONDS
  echo "==> $name"
  "$@"
  echo "==> $name: $((SECONDS - start)) s"
}

format_check() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
}

release_build() {
  cmake --preset release-check >/dev/null
  cmake --build --preset release-check -j "$jobs"
}

clang_build_and_tests() {
  cmake --preset clang >/dev/null
  cmake --build --preset clang -j "$jobs"
  ctest --preset clang -j "$jobs"
}

tsan_build_and_tests() {
  # The preset builds and runs the walk, entry-list, layout and lister tests.
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan -j "$jobs"
  ctest --preset tsan -j "$jobs"
}

fuzz_smoke() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  # The fuzzer writes new inputs into its first corpus folder: a copy, so the
  # committed corpus stays as it is.
  local corpus status=0
  corpus=$(mktemp -d)
  cp tests/data/settings-corpus/* "$corpus"/
  build/fuzz/fuzz/settings_reader_fuzzer -max_total_time="$fuzz_seconds" -print_final_stats=1 \
    "$corpus" >"$corpus.log" 2>&1 || status=$?
  tail -n 20 "$corpus.log"
  rm -rf "$corpus" "$corpus.log"
  return "$status"
}

step "format check" format_check
step "release build, warnings as errors" release_build
step "clang build and tests" clang_build_and_tests
step "ThreadSanitizer build and tests" tsan_build_and_tests
step "settings fuzzer, ${fuzz_seconds} s" fuzz_smoke
