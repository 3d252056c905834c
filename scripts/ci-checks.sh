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
#   fuzz     each fuzzer (fuzz/) for a short run over a copy of its corpus
#
#   scripts/ci-checks.sh [STAGE|GROUP...]   those, or every stage in order
#
# The groups: "sources", the checks of the sources, which .ci/run runs before
# ./test.sh, and "builds", every other stage, which it runs after it. A new
# stage goes into one of them, so that CI runs it.
#
# Each stage prints its time; any failure ends the run with a non-zero status.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test

jobs=$(nproc)
fuzz_seconds=${SCANROLL_FUZZ_SECONDS:-25}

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

# One fuzzer for fuzz_seconds over a copy of its corpus (it writes the new
# inputs it finds into the folder); its log in build/fuzz/runs, an input that
# breaks it in build/fuzz/findings.
fuzz_one() {
  local name=$1 corpus=$2 work
  work=$(mktemp -d)
  cp "tests/data/$corpus"/* "$work"/
  local options=(-max_total_time="$fuzz_seconds" -timeout=10 -print_final_stats=1
    -artifact_prefix="build/fuzz/findings/$name-")
  if [ -f "fuzz/$name.dict" ]; then options+=(-dict="fuzz/$name.dict"); fi
  local status=0
  "build/fuzz/fuzz/$name" "${options[@]}" "$work" >"build/fuzz/runs/$name.log" 2>&1 || status=$?
  rm -rf "$work"
  return "$status"
}

# Every fuzzer, as many at once as there are processors, each for the same
# time: in rounds. Each one's status is waited for by its process id, so none
# can end unnoticed.
fuzz_runs() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  rm -rf build/fuzz/runs build/fuzz/findings
  mkdir -p build/fuzz/runs build/fuzz/findings
  # Each fuzzer and its seed corpus in tests/data, as fuzz/CMakeLists.txt
  # declares them.
  local fuzzers=() corpora=() name corpus
  while read -r name corpus; do
    fuzzers+=("$name")
    corpora+=("$corpus")
  done <build/fuzz/fuzz/fuzzers.txt
  if [ ${#fuzzers[@]} -eq 0 ]; then
    echo "no fuzzer in build/fuzz/fuzz/fuzzers.txt"
    return 1
  fi
  local status=0 i k
  for ((i = 0; i < ${#fuzzers[@]}; i += jobs)); do
    local pids=() names=()
    for ((k = i; k < i + jobs && k < ${#fuzzers[@]}; ++k)); do
      fuzz_one "${fuzzers[k]}" "${corpora[k]}" &
      pids+=($!)
      names+=("${fuzzers[k]}")
    done
    for k in "${!pids[@]}"; do
      local name=${names[k]} log="build/fuzz/runs/${names[k]}.log"
      if wait "${pids[k]}"; then
        echo "$name: $(grep -m1 -E '^#[0-9]+[[:space:]]+DONE' "$log" || echo 'done')"
      else
        echo "$name FAILED:"
        tail -n 40 "$log"
        status=1
      fi
    done
  done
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
    fuzz) step "fuzzers, ${fuzz_seconds} s each" fuzz_runs ;;
    *)
      echo "usage: $0 [sources|builds|format|release|browser|clang|tsan|fuzz]..." >&2
      exit 2
      ;;
  esac
}

source_stages=(format)
build_stages=(release browser clang tsan fuzz)

stages=()
if [ $# -eq 0 ]; then set -- sources builds; fi
for name in "$@"; do
  case $name in
    sources) stages+=("${source_stages[@]}") ;;
    builds) stages+=("${build_stages[@]}") ;;
    *) stages+=("$name") ;;
  esac
done
for stage in "${stages[@]}"; do
  run_stage "$stage"
done
