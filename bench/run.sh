#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures scanroll-list against a raw walk, `tree` and `ls` on one synthetic
# tree, interleaved, all writing to /dev/null. See README.md, "Benchmark".
#
#   bench/run.sh [--files=N] [--folders=N] [--reps=N] [--tree=DIR] [--seed=N]
#                [--locale=NAME] [--no-build]
set -euo pipefail
cd "$(dirname "$0")/.."

FILES=1000000
FOLDERS=50000
REPS=5
SEED=1
TREE=""
BENCH_LOCALE=C.UTF-8
BUILD=1

for arg in "$@"; do
  case "$arg" in
    --files=*) FILES="${arg#*=}" ;;
    --folders=*) FOLDERS="${arg#*=}" ;;
    --reps=*) REPS="${arg#*=}" ;;
    --tree=*) TREE="${arg#*=}" ;;
    --seed=*) SEED="${arg#*=}" ;;
    --locale=*) BENCH_LOCALE="${arg#*=}" ;;
    --no-build) BUILD=0 ;;
    -h | --help)
      sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "bench/run.sh: unknown argument '$arg' (--help shows the options)" >&2
      exit 2
      ;;
  esac
done
for number in "$FILES" "$FOLDERS" "$REPS" "$SEED"; do
  if ! [[ "$number" =~ ^[0-9]+$ ]] || [ "$number" -gt 100000000 ]; then
    echo "bench/run.sh: '$number' is not a count" >&2
    exit 2
  fi
done
[ "$REPS" -ge 1 ] && [ "$FOLDERS" -ge 1 ] || { echo "bench/run.sh: reps and folders must be at least 1" >&2; exit 2; }
TREE="${TREE:-/tmp/scanroll-bench/tree-$FILES-$FOLDERS-$SEED}"

BIN=build/release
if [ "$BUILD" = 1 ]; then
  scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target scanroll-list make_tree raw_walk measure >/dev/null
fi

# The tree is made once per parameter set; a stamp beside it says which.
STAMP="$TREE.params"
WANT="files=$FILES folders=$FOLDERS seed=$SEED"
if [ -d "$TREE" ] && [ "$(cat "$STAMP" 2>/dev/null)" = "$WANT" ]; then
  echo "Reusing $TREE ($WANT)"
else
  if [ -e "$TREE" ] && [ ! -f "$STAMP" ]; then
    echo "bench/run.sh: $TREE exists and is not a benchmark tree; not touching it" >&2
    exit 1
  fi
  rm -rf "$TREE" "$STAMP"
  mkdir -p "$(dirname "$TREE")"
  echo "Making $TREE ($WANT) ..."
  "$BIN/bench/make_tree" "$TREE" "$FILES" "$FOLDERS" "$SEED"
  echo "$WANT" >"$STAMP"
fi

export LC_ALL="$BENCH_LOCALE"
NAMES=("scanroll-list" "raw walk" "tree -a -s -D" "ls -lR")
LISTER="$BIN/src/app/scanroll-list"
run() {  # index -> "seconds maxrss_kib status"
  local measure="$BIN/bench/measure"
  case "$1" in
    0) "$measure" "$LISTER" --hidden --size --size-unit=bytes --date --attr "$TREE" ;;
    1) "$measure" "$BIN/bench/raw_walk" "$TREE" ;;
    2) "$measure" tree -a -s -D "$TREE" ;;
    3) "$measure" ls -lR "$TREE" ;;
  esac
}

LISTED=$("$LISTER" --hidden "$TREE" 2>&1 >/dev/null | sed -n 's/^\([0-9]*\) Dateien gefunden$/\1/p')
echo "Warming the caches ..."
for i in "${!NAMES[@]}"; do run "$i" >/dev/null; done

declare -a TIMES MEMORY
for rep in $(seq 1 "$REPS"); do
  for i in "${!NAMES[@]}"; do
    read -r seconds rss status < <(run "$i")
    [ "$status" = 0 ] || echo "warning: ${NAMES[$i]} exited with $status" >&2
    TIMES[$i]="${TIMES[$i]:-} $seconds"
    MEMORY[$i]="${MEMORY[$i]:-} $rss"
  done
  echo "  repetition $rep of $REPS done"
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
largest() { tr ' ' '\n' | grep . | sort -g | tail -1; }

echo
echo "Tree: $TREE, $FILES files in $FOLDERS folders; $LISTED listed; $REPS repetitions; LC_ALL=$LC_ALL"
printf '%-16s %12s %12s\n' "command" "median s" "peak MiB"
declare -a MEDIANS
for i in "${!NAMES[@]}"; do
  MEDIANS[$i]=$(median <<<"${TIMES[$i]}")
  printf '%-16s %12.3f %12.1f\n' "${NAMES[$i]}" "${MEDIANS[$i]}" "$(largest <<<"${MEMORY[$i]}" | awk '{print $1/1024}')"
done
echo
awk -v l="${MEDIANS[0]}" -v r="${MEDIANS[1]}" -v t="${MEDIANS[2]}" -v s="${MEDIANS[3]}" 'BEGIN {
  printf "scanroll-list / raw walk      %6.2f  (goal: at most 2.0)\n", l / r
  printf "scanroll-list / tree -a -s -D %6.2f  (goal: below 1)\n", l / t
  printf "scanroll-list / ls -lR        %6.2f  (goal: below 1)\n", l / s
}'
PEAK_KIB=$(largest <<<"${MEMORY[0]}")
if [ -n "$LISTED" ] && [ "$LISTED" -gt 0 ]; then
  awk -v k="$PEAK_KIB" -v n="$LISTED" 'BEGIN {
    printf "scanroll-list peak memory per listed file: %.0f bytes  (goal: at most 250)\n", k * 1024 / n }'
fi
