#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The checks that CI runs besides ./test.sh, as stages in the order of their
# cost, so that a cheap check fails before the builds begin:
#
#   format   clang-format over the tracked C++ files, and no include that
#            climbs out of its layer (scripts/check-includes.sh; seconds)
#   release  the release-check build, warnings as errors
#   browser  the release-check lister's HTML page of 10,000 files opened in
#            headless Chromium: it renders, and its text is the listing's
#   clang    the clang build of everything (warnings as errors, ASan and
#            UBSan) and the engine's and the lister's tests under it; the
#            window's tests run once, in ./test.sh
#   tsan     the ThreadSanitizer build and the tests labelled threads, and
#            that each of their binaries ran a case
#   fuzz     a short run of the settings fuzzer
#
#   scripts/ci-checks.sh [STAGE...]     the stages named, or all in this order
#
# Each stage prints its time; any failure ends the run with a non-zero status.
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

# Each browser run has a time-out of its own; the stage as a whole one too.
browser_check() {
  timeout -k 10 600 python3 scripts/check-html-in-browser.py build/release-check
}

clang_build_and_tests() {
  cmake --preset clang >/dev/null
  cmake --build --preset clang -j "$jobs"
  ctest --preset clang -j "$jobs"
}

tsan_build_and_tests() {
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan -j "$jobs"
  local report=$PWD/build/tsan/threads-report.xml
  ctest --preset tsan -j "$jobs" --output-junit "$report"
  python3 scripts/check-labelled-tests.py build/tsan threads "$report"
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

run_stage() {
  case $1 in
    format)
      step "format check" format_check
      step "include check" scripts/check-includes.sh
      ;;
    release) step "release build, warnings as errors" release_build ;;
    browser) step "the HTML page in headless Chromium" browser_check ;;
    clang) step "clang build (ASan, UBSan) and the engine's and lister's tests" clang_build_and_tests ;;
    tsan) step "ThreadSanitizer build and the tests labelled threads" tsan_build_and_tests ;;
    fuzz) step "settings fuzzer, ${fuzz_seconds} s" fuzz_smoke ;;
    *)
      echo "usage: $0 [format|release|browser|clang|tsan|fuzz]..." >&2
      exit 2
      ;;
  esac
}

stages=("$@")
if [ ${#stages[@]} -eq 0 ]; then
  stages=(format release browser clang tsan fuzz)
fi
for stage in "${stages[@]}"; do
  run_stage "$stage"
done
