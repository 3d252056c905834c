#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures scanroll-list at several job counts against a raw walk at the same
# thread counts and against fdfind, tree, ls and find on one synthetic tree;
# then a flat folder of many files, the window, a simulated network share and
# a mask of megabytes.
# Runs are interleaved and write to /dev/null. See README.md, "Benchmark".
#
#   bench/run.sh [--files=N] [--folders=N] [--reps=N] [--tree=DIR] [--seed=N]
#                [--locale=NAME] [--no-build] [--flat-files=N] [--no-window]
#                [--share-files=N] [--share-delay-us=N] [--share-reps=N]
#                [--mask-bytes=N]
set -euo pipefail
cd "$(dirname "$0")/.."

FILES=1000000
FOLDERS=50000
REPS=5
SEED=1
TREE=""
BENCH_LOCALE=C.UTF-8
BUILD=1
FLAT_FILES=300000
WINDOW=1
SHARE_FILES=20000
SHARE_DELAY_US=1000
SHARE_REPS=3
MASK_BYTES=4600000

for arg in "$@"; do
  case "$arg" in
    --files=*) FILES="${arg#*=}" ;;
    --folders=*) FOLDERS="${arg#*=}" ;;
    --reps=*) REPS="${arg#*=}" ;;
    --tree=*) TREE="${arg#*=}" ;;
    --seed=*) SEED="${arg#*=}" ;;
    --locale=*) BENCH_LOCALE="${arg#*=}" ;;
    --no-build) BUILD=0 ;;
    --flat-files=*) FLAT_FILES="${arg#*=}" ;;
    --no-window) WINDOW=0 ;;
    --share-files=*) SHARE_FILES="${arg#*=}" ;;
    --share-delay-us=*) SHARE_DELAY_US="${arg#*=}" ;;
    --share-reps=*) SHARE_REPS="${arg#*=}" ;;
    --mask-bytes=*) MASK_BYTES="${arg#*=}" ;;
    -h | --help)
      sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "bench/run.sh: unknown argument '$arg' (--help shows the options)" >&2
      exit 2
      ;;
  esac
done
for number in "$FILES" "$FOLDERS" "$REPS" "$SEED" "$FLAT_FILES" "$SHARE_FILES" "$SHARE_DELAY_US" \
  "$SHARE_REPS" "$MASK_BYTES"; do
  if ! [[ "$number" =~ ^[0-9]+$ ]] || [ "$number" -gt 100000000 ]; then
    echo "bench/run.sh: '$number' is not a count" >&2
    exit 2
  fi
done
if [ "$REPS" -lt 1 ] || [ "$FOLDERS" -lt 1 ] || [ "$SHARE_REPS" -lt 1 ]; then
  echo "bench/run.sh: reps and folders must be at least 1" >&2
  exit 2
fi
BENCH_ROOT=/tmp/scanroll-bench
TREE="${TREE:-$BENCH_ROOT/tree-$FILES-$FOLDERS-$SEED}"

BIN=build/release
WINDOW_BIN=build/bench/src/app/scanroll
if [ "$BUILD" = 1 ]; then
  scripts/install-deps.sh --test
  # The release build with the benchmark's tools (./run.sh builds the
  # programs alone; the option stays on in the build folder's cache).
  cmake --preset release -DSCANROLL_BUILD_BENCH=ON >/dev/null
  cmake --build --preset release -j "$(nproc)" \
    --target scanroll-list make_tree raw_walk measure slowfs after_walk >/dev/null
  if [ "$WINDOW" = 1 ]; then
    # The window with its close-after-listing hook, which the released
    # program does not have: a build folder of its own.
    cmake --preset bench >/dev/null
    cmake --build --preset bench -j "$(nproc)" --target scanroll >/dev/null
  fi
fi
LISTER="$BIN/src/app/scanroll-list"
MEASURE="$BIN/bench/measure"
RAW_WALK="$BIN/bench/raw_walk"
AFTER_WALK="$BIN/bench/after_walk"

# ---- Clean-up, also when interrupted ----

WORK=$(mktemp -d)
XVFB_PID=""
SHARE_PID=""
SHARE_MOUNT=""
unmount_share() {
  [ -n "$SHARE_MOUNT" ] || return 0
  if mountpoint -q "$SHARE_MOUNT"; then
    fusermount3 -u "$SHARE_MOUNT" 2>/dev/null || umount "$SHARE_MOUNT" 2>/dev/null ||
      fusermount3 -u -z "$SHARE_MOUNT" 2>/dev/null || umount -l "$SHARE_MOUNT" 2>/dev/null || true
  fi
  if [ -n "$SHARE_PID" ]; then
    for _ in $(seq 50); do kill -0 "$SHARE_PID" 2>/dev/null || break; sleep 0.1; done
    kill "$SHARE_PID" 2>/dev/null || true
    wait "$SHARE_PID" 2>/dev/null || true
  fi
  rmdir "$SHARE_MOUNT" 2>/dev/null || true
  SHARE_PID="" SHARE_MOUNT=""
}
cleanup() {
  unmount_share
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# ---- Trees: each made once per parameter set; a stamp beside it says which ----

ensure_tree() {  # DIR FILES FOLDERS
  local dir=$1 want="files=$2 folders=$3 seed=$SEED"
  if [ -d "$dir" ] && [ "$(cat "$dir.params" 2>/dev/null)" = "$want" ]; then
    echo "Reusing $dir ($want)"
    return
  fi
  if [ -e "$dir" ] && [ ! -f "$dir.params" ]; then
    echo "bench/run.sh: $dir exists and is not a benchmark tree; not touching it" >&2
    exit 1
  fi
  rm -rf "$dir" "$dir.params"
  mkdir -p "$(dirname "$dir")"
  echo "Making $dir ($want) ..."
  "$BIN/bench/make_tree" "$dir" "$2" "$3" "$SEED"
  echo "$want" >"$dir.params"
}

# ---- Commands, each under a key; runs go through `measure` ----

LABELS=() COMMANDS=() TIMES=() MEMORY=() MEDIANS=() PEAKS=()
declare -A INDEX  # key -> index; several keys may name one command
add() {           # KEY LABEL COMMAND [ARG]...
  local key=$1 label=$2
  shift 2
  INDEX[$key]=${#LABELS[@]}
  LABELS+=("$label")
  COMMANDS+=("$(printf '%q ' "$@")")
}
alias_key() { INDEX[$1]=${INDEX[$2]}; }  # NEW EXISTING
has() { [ -n "${INDEX[$1]:-}" ]; }
run() { eval "\"$MEASURE\" ${COMMANDS[$1]}"; }  # index -> "seconds maxrss_kib status"

median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
largest() { tr ' ' '\n' | grep . | sort -g | tail -1; }

# With WARM=1 first one run of each to warm the caches, then REPS rounds in
# which every command runs once, in the same order.
measure_set() {  # WARM REPS INDEX...
  local warm=$1 reps=$2 i rep seconds rss status
  shift 2
  if [ "$warm" = 1 ]; then
    echo "Warming up ..."
    for i in "$@"; do run "$i" >/dev/null; done
  fi
  for rep in $(seq 1 "$reps"); do
    for i in "$@"; do
      read -r seconds rss status < <(run "$i")
      [ "$status" = 0 ] || echo "warning: ${LABELS[$i]} exited with $status" >&2
      TIMES[$i]="${TIMES[$i]:-} $seconds"
      MEMORY[$i]="${MEMORY[$i]:-} $rss"
    done
    echo "  repetition $rep of $reps done"
  done
  for i in "$@"; do
    MEDIANS[$i]=$(median <<<"${TIMES[$i]}")
    PEAKS[$i]=$(largest <<<"${MEMORY[$i]}")
  done
}

print_table() {  # INDEX...
  local i
  printf '%-44s %10s %10s\n' "command" "median s" "peak MiB"
  for i in "$@"; do
    printf '%-44s %10.3f %10.1f\n' "${LABELS[$i]}" "${MEDIANS[$i]}" \
      "$(awk -v k="${PEAKS[$i]}" 'BEGIN {print k / 1024}')"
  done
}

seconds_of() { echo "${MEDIANS[${INDEX[$1]}]}"; }

# One line of the ratios: TEXT A B [COMPARISON LIMIT GOAL_TEXT]; A / B, and
# whether it meets the goal (COMPARISON: le, ge or gt).
ratio_line() {
  local text=$1 a b
  a=$(seconds_of "$2")
  b=$(seconds_of "$3")
  awk -v t="$text" -v a="$a" -v b="$b" -v cmp="${4:-}" -v limit="${5:-}" -v goal="${6:-}" 'BEGIN {
    r = b > 0 ? a / b : 0
    line = sprintf("%-52s %7.2f", t, r)
    if (cmp != "") {
      met = (cmp == "le") ? (r <= limit) : (cmp == "gt") ? (r > limit) : (r >= limit)
      line = line sprintf("  goal: %s  %s", goal, met ? "met" : "NOT MET")
    }
    print line
  }'
}

# ---- The lister's job counts ----

MACHINE_CPUS=$(nproc --all)
CPUS=$(nproc)  # what sched_getaffinity allows: the lister's default jobs
JOB_COUNTS=()
for jobs in 1 2 4 "$CPUS"; do
  [[ " ${JOB_COUNTS[*]:-} " == *" $jobs "* ]] || JOB_COUNTS+=("$jobs")
done
job_label() {  # "1 thread", "4 threads", "13 (default) threads"
  if [ "$1" = 1 ]; then
    echo "1 thread"
  elif [ "$1" = "$CPUS" ]; then
    echo "$1 (default) threads"
  else
    echo "$1 threads"
  fi
}

if "$LISTER" --jobs=1 --help >/dev/null 2>&1; then
  HAS_JOBS=1
else
  HAS_JOBS=0
  echo "Note: this scanroll-list has no --jobs option yet (\"--jobs=1 --help\" fails):"
  echo "      it is measured once without it, and that one sequential run stands for"
  echo "      every job count in the ratios below."
fi

# Adds the lister on DIR under the key PREFIX-list-J for every job count J.
add_lister() {  # PREFIX DIR JOBS...
  local prefix=$1 dir=$2 jobs
  shift 2
  local options=(--hidden --size --size-unit=bytes --date --attr)
  if [ "$HAS_JOBS" = 0 ]; then
    add "$prefix-list-$1" "scanroll-list (sequential, no --jobs)" "$LISTER" "${options[@]}" "$dir"
    for jobs in "${JOB_COUNTS[@]}"; do alias_key "$prefix-list-$jobs" "$prefix-list-$1"; done
    return
  fi
  for jobs in "$@"; do
    if [ "$jobs" = "$CPUS" ]; then
      add "$prefix-list-$jobs" "scanroll-list, default jobs ($CPUS)" "$LISTER" "${options[@]}" "$dir"
    else
      add "$prefix-list-$jobs" "scanroll-list --jobs=$jobs" "$LISTER" --jobs="$jobs" "${options[@]}" "$dir"
    fi
  done
}

export LC_ALL="$BENCH_LOCALE"
# find converts every time stamp with localtime(), which looks at the zone
# file again for each call unless TZ is set; the same zone, named.
FIND_TZ="${TZ:-:/etc/localtime}"

# ==== The tree ====

ensure_tree "$TREE" "$FILES" "$FOLDERS"
add_lister main "$TREE" "${JOB_COUNTS[@]}"
for jobs in "${JOB_COUNTS[@]}"; do
  add "main-raw-$jobs" "raw walk, $(job_label "$jobs")" "$RAW_WALK" --threads="$jobs" "$TREE"
done
# The HTML page of the same listing, at the default jobs.
if "$LISTER" --format=html --help >/dev/null 2>&1; then
  add main-html "scanroll-list --format=html, default jobs" "$LISTER" --format=html --hidden \
    --size --size-unit=bytes --date --attr "$TREE"
fi
# The exports, with the text listing's options, at the default jobs.
if "$LISTER" --format=csv --help >/dev/null 2>&1; then
  for format in csv jsonl; do
    add "main-$format" "scanroll-list --format=$format, default jobs" "$LISTER" \
      --format="$format" --hidden --size --size-unit=bytes --date --attr "$TREE"
  done
fi
add main-fd "fdfind -H -I -l" fdfind -H -I -l . "$TREE"
add main-tree "tree -a -s -D" tree -a -s -D "$TREE"
add main-ls "ls -lR" ls -lR "$TREE"
add main-find "find -printf (TZ set)" env TZ="$FIND_TZ" find "$TREE" -printf '%p %s %TY-%Tm-%Td %TH:%TM:%TS\n'

# The window under Xvfb, from its start until it closes after its first
# listing (its test hook); the same on an empty folder is its start-up and
# close, taken off the time it shows the tree in.
window_setup() {  # NAME FOLDER LABEL SECONDS [LISTINGS] -> the window under the key window-NAME
  local name=$1 folder=$2 config="$WORK/window-$1" listings=${5:-1}
  mkdir -p "$config/home" "$config/config/Tovarin-Tools"
  # The lister's options: hidden files, sizes in bytes, date and attributes.
  printf '\xEF\xBB\xBF[Config]\r\nDirectory=%s\r\nFilename=\r\nFilter=alle (*.*)|*.*\r\nFilterIndex=0\r\nHidden=1\r\nSystem=0\r\nSubdirectories=1\r\nSubDirLevels=-1\r\nOnlyDirectories=0\r\nIndentDirectories=1\r\nSizeMode=0\r\nNameCol=-20\r\nSizeCol=-10\r\nTimeStampCol=-16\r\nAttributesCol=-4\r\n\r\n' \
    "$folder" >"$config/config/Tovarin-Tools/scanroll.ini"
  add "window-$name" "$3" timeout -k 5 "$4" env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM \
    HOME="$config/home" XDG_CONFIG_HOME="$config/config" DISPLAY="$DISPLAY" \
    SCANROLL_TEST_CLOSE_AFTER_LISTING="$listings" SCANROLL_TEST_REPORT="$WORK/report-$name" \
    "$WINDOW_BIN" "$folder"
}
# The window closed during its first walk of FOLDER, AFTER_MS after it began:
# milliseconds from the close to the end of the process.
close_during_walk() {  # FOLDER AFTER_MS
  local config="$WORK/window-close" report="$WORK/report-close" closed end
  mkdir -p "$config/home" "$config/config"
  rm -f "$report"
  env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM HOME="$config/home" XDG_CONFIG_HOME="$config/config" \
    DISPLAY="$DISPLAY" SCANROLL_TEST_CLOSE_DURING_WALK_MS="$2" SCANROLL_TEST_REPORT="$report" \
    timeout -k 5 300 "$WINDOW_BIN" "$1" >/dev/null 2>&1 || true
  end=$(date +%s%3N)
  closed=$(sed -n 's/^close-at-ms //p' "$report" 2>/dev/null | tail -1)
  # Only a close that came while the walk ran counts.
  grep -qx 'closed-during-scan 1' "$report" 2>/dev/null && [ -n "$closed" ] && echo $((end - closed))
}
idle_while_files_change() {
  local config="$WORK/window-idle" busy="$WORK/busy" pid changer t1 t2 s1 s2
  mkdir -p "$config/home" "$config/config" "$busy/eins" "$busy/zwei"
  for i in $(seq 3000); do : >"$busy/f$i.txt"; done
  env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM HOME="$config/home" XDG_CONFIG_HOME="$config/config" \
    DISPLAY="$DISPLAY" "$WINDOW_BIN" "$busy" >/dev/null 2>&1 &
  pid=$!
  sleep 5
  (
    n=0
    while kill -0 "$pid" 2>/dev/null; do
      n=$((n + 1))
      : >"$busy/t$((n % 50)).tmp"
      rm -f "$busy/t$(((n + 25) % 50)).tmp"
      sleep 0.05
    done
  ) &
  changer=$!
  sleep 1
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  s1=$(date +%s.%N)
  sleep 10
  t2=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  s2=$(date +%s.%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  wait "$changer" 2>/dev/null || true
  awk -v a="$t1" -v b="$t2" -v s="$s1" -v e="$s2" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.2f\n", (b - a) / hz / (e - s) * 100 }'
}
start_window() {
  if [ "$WINDOW" = 0 ]; then return 1; fi
  if ! command -v Xvfb >/dev/null; then
    echo "Skipping the window: Xvfb is missing (scripts/install-deps.sh installs it)"
    return 1
  fi
  if [ ! -x "$WINDOW_BIN" ]; then
    echo "Skipping the window: $WINDOW_BIN is not built (cmake --preset bench)"
    return 1
  fi
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  if [ ! -s "$WORK/display" ]; then
    echo "Skipping the window: Xvfb did not start ($(tail -1 "$WORK/xvfb.log"))"
    return 1
  fi
  DISPLAY=":$(head -1 "$WORK/display")"
  mkdir -p "$WORK/empty"
  window_setup empty "$WORK/empty" "scanroll window, empty folder (start-up)" 120
  # A build without the hook would never close: try it on the empty folder.
  read -r _ _ status < <(run "${INDEX[window-empty]}")
  if [ "$status" != 0 ]; then
    echo "Skipping the window: it did not close after its first listing (status $status;" \
      "is it built with SCANROLL_TEST_HOOKS=ON?)"
    return 1
  fi
  window_setup tree "$TREE" "scanroll window, the tree" 1800
  window_setup tree5 "$TREE" "scanroll window, the tree listed five times" 3600 5
}
if start_window; then HAS_WINDOW=1; else HAS_WINDOW=0; fi

MAIN_SET=("${!LABELS[@]}")
LISTED=$("$LISTER" --hidden "$TREE" 2>&1 >/dev/null | sed -n 's/^\([0-9]*\) Dateien gefunden$/\1/p')
measure_set 1 "$REPS" "${MAIN_SET[@]}"
# What the lister does on one thread after the walk, before its first output
# (bench/after_walk, inside the process): REPS runs at the default jobs.
AFTER_TIMES=""
if [ -x "$AFTER_WALK" ]; then
  for _ in $(seq 1 "$REPS"); do
    read -r _ after < <("$AFTER_WALK" --jobs="$CPUS" "$TREE")
    AFTER_TIMES="$AFTER_TIMES $after"
  done
fi

# ==== The flat folder ====

HAS_FLAT=0
if [ "$FLAT_FILES" -gt 0 ]; then
  FLAT="$BENCH_ROOT/flat-$FLAT_FILES-$SEED"
  ensure_tree "$FLAT" "$FLAT_FILES" 1
  FLAT_FIRST=${#LABELS[@]}
  add_lister flat "$FLAT" 1 "$CPUS"
  add flat-raw-1 "raw walk, 1 thread" "$RAW_WALK" "$FLAT"
  add "flat-raw-$CPUS" "raw walk, $CPUS threads" "$RAW_WALK" --threads="$CPUS" "$FLAT"
  mapfile -t FLAT_SET < <(seq "$FLAT_FIRST" $((${#LABELS[@]} - 1)))
  measure_set 1 "$REPS" "${FLAT_SET[@]}"
  HAS_FLAT=1
fi

# ==== A git work tree: --gitignore ====

# Two trees of 100,000 files made git work trees: one with ignore files (a
# top .gitignore of common patterns, one in every folder of the top level),
# one without any. Each listed with and without --gitignore.
HAS_WORK_TREE=0
make_work_tree() {  # DIR WITH_IGNORE_FILES
  local dir=$1 folder
  ensure_tree "$dir" 100000 5000
  [ -d "$dir/.git" ] && return 0
  git -C "$dir" init -q
  [ "$2" = 1 ] || return 0
  printf '%s\n' '*.bak' '*.log' '!wichtig.log' '*.gz' '/Bericht*/' 'cache/' '**/tmp/*.o' \
    '# build output' 'build/' '*.tmp' '[Tt]humbs.db' >"$dir/.gitignore"
  for folder in "$dir"/*/; do
    printf '%s\n' '*.mp3' '!keep.mp3' '/*.pdf' >"$folder.gitignore"
  done
}
if command -v git >/dev/null && "$LISTER" --gitignore --help >/dev/null 2>&1; then
  WORK_TREE="$BENCH_ROOT/worktree-100000-5000-$SEED"
  PLAIN_WORK_TREE="$BENCH_ROOT/worktree-plain-100000-5000-$SEED"
  make_work_tree "$WORK_TREE" 1
  make_work_tree "$PLAIN_WORK_TREE" 0
  WORK_FIRST=${#LABELS[@]}
  add work-list "scanroll-list, default jobs" "$LISTER" --hidden --size --date "$WORK_TREE"
  add work-ignore "scanroll-list --gitignore" "$LISTER" --gitignore --hidden --size --date \
    "$WORK_TREE"
  add plain-list "scanroll-list, no ignore files" "$LISTER" --hidden --size --date \
    "$PLAIN_WORK_TREE"
  add plain-ignore "scanroll-list --gitignore, no ignore files" "$LISTER" --gitignore --hidden \
    --size --date "$PLAIN_WORK_TREE"
  mapfile -t WORK_SET < <(seq "$WORK_FIRST" $((${#LABELS[@]} - 1)))
  measure_set 1 "$REPS" "${WORK_SET[@]}"
  HAS_WORK_TREE=1
fi

# ==== The simulated share ====

HAS_SHARE=0
mount_share() {
  if [ "$SHARE_FILES" = 0 ]; then return 1; fi
  if [ ! -c /dev/fuse ]; then
    echo "Skipping the share: /dev/fuse is missing"
    return 1
  fi
  SHARE_TREE="$BENCH_ROOT/tree-$SHARE_FILES-$(((SHARE_FILES + 19) / 20))-$SEED"
  ensure_tree "$SHARE_TREE" "$SHARE_FILES" $(((SHARE_FILES + 19) / 20))
  SHARE_MOUNT=$(mktemp -d "$BENCH_ROOT/share.XXXXXX")
  "$BIN/bench/slowfs" --delay-us="$SHARE_DELAY_US" "$SHARE_TREE" "$SHARE_MOUNT" 2>"$WORK/slowfs.log" &
  SHARE_PID=$!
  for _ in $(seq 100); do
    mountpoint -q "$SHARE_MOUNT" && return 0
    kill -0 "$SHARE_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "Skipping the share: mounting slowfs failed ($(tail -1 "$WORK/slowfs.log"))"
  unmount_share
  return 1
}
if mount_share; then
  # The source's own folders and inodes in the page cache first.
  "$RAW_WALK" --threads="$CPUS" "$SHARE_TREE" >/dev/null
  SHARE_FIRST=${#LABELS[@]}
  add_lister share "$SHARE_MOUNT" 1 "$CPUS"
  add share-fd "fdfind -H -I" fdfind -H -I . "$SHARE_MOUNT"
  add share-tree "tree -a -s -D" tree -a -s -D "$SHARE_MOUNT"
  mapfile -t SHARE_SET < <(seq "$SHARE_FIRST" $((${#LABELS[@]} - 1)))
  # No warm-up: nothing may be cached, and the runs after the first show it.
  measure_set 0 "$SHARE_REPS" "${SHARE_SET[@]}"
  unmount_share
  HAS_SHARE=1
fi

# ==== A mask of megabytes ====
# The mask is compiled once and shared by the threads, which start only as
# folders come: the peak memory hardly grows with the jobs, and an empty
# folder is listed at once. From a settings file, as a mask this long cannot
# be an argument.

HAS_MASK=0
if [ "$MASK_BYTES" -gt 0 ] && [ "$HAS_JOBS" = 1 ]; then
  MASK_TREE="$BENCH_ROOT/tree-256-64-$SEED"
  ensure_tree "$MASK_TREE" 256 64
  mkdir -p "$WORK/mask/empty"
  # Patterns of 12 characters and a ";", none of them matching everything.
  awk -v bytes="$MASK_BYTES" 'BEGIN {
    printf "[Config]\r\nFilter=lang|"
    for (i = 0; i < int(bytes / 13); ++i) printf "%s*%06d*.t?t", (i ? ";" : ""), i
    printf "\r\nFilterIndex=0\r\n" }' >"$WORK/mask/settings.ini"
  MASK_SIZE=$(stat -c %s "$WORK/mask/settings.ini")
  MASK_FIRST=${#LABELS[@]}
  for jobs in 1 64; do
    add "mask-empty-$jobs" "empty folder, --jobs=$jobs" \
      "$LISTER" --settings="$WORK/mask/settings.ini" --jobs="$jobs" "$WORK/mask/empty"
    add "mask-tree-$jobs" "64 folders, 256 files, --jobs=$jobs" \
      "$LISTER" --settings="$WORK/mask/settings.ini" --jobs="$jobs" "$MASK_TREE"
  done
  mapfile -t MASK_SET < <(seq "$MASK_FIRST" $((${#LABELS[@]} - 1)))
  measure_set 0 "$REPS" "${MASK_SET[@]}"
  HAS_MASK=1
fi

# ==== Report ====

# The figures in the script's own notation, whatever --locale the runs had
# (printf rejects "3.65" under a locale that writes "3,65").
export LC_ALL=C

echo
echo "Machine: $MACHINE_CPUS cores; this run may use $CPUS (sched_getaffinity), the lister's default jobs"
echo "Figures on a machine shared with other work are noisy: compare medians of several runs."
echo
echo "Tree: $TREE, $FILES files in $FOLDERS folders; $LISTED listed; $REPS repetitions; LC_ALL=$LC_ALL"
print_table "${MAIN_SET[@]}"
echo
D=$CPUS
for jobs in "${JOB_COUNTS[@]}"; do
  if [ "$jobs" = 1 ]; then
    ratio_line "lister / raw walk, both at 1" main-list-1 main-raw-1 le 1.2 "<= 1.2"
    continue
  fi
  if [ "$jobs" = "$D" ]; then
    ratio_line "lister / raw walk, both at $D (default)" "main-list-$D" "main-raw-$D" le 1.4 "<= 1.4"
    if [ "$D" -ge 8 ]; then
      ratio_line "lister at $D / raw walk at 1" "main-list-$D" main-raw-1 le 0.35 "<= 0.35 (8+ cores)"
    elif [ "$D" -le 2 ]; then
      ratio_line "lister at $D / raw walk at 1" "main-list-$D" main-raw-1 le 1.0 "<= 1.0 (2 cores)"
    else
      ratio_line "lister at $D / raw walk at 1" "main-list-$D" main-raw-1
    fi
  else
    ratio_line "lister / raw walk, both at $jobs" "main-list-$jobs" "main-raw-$jobs"
    ratio_line "lister at $jobs / raw walk at 1" "main-list-$jobs" main-raw-1
  fi
done
if [ "$D" -ge 8 ]; then
  ratio_line "fdfind -H -I -l / lister at $D (times faster)" main-fd "main-list-$D" ge 5 ">= 5"
  ratio_line "tree -a -s -D / lister at $D (times faster)" main-tree "main-list-$D" ge 5 ">= 5"
else
  ratio_line "fdfind -H -I -l / lister at $D (times faster)" main-fd "main-list-$D"
  ratio_line "tree -a -s -D / lister at $D (times faster)" main-tree "main-list-$D"
fi
if has main-html; then
  ratio_line "HTML page / text listing, both at $D" main-html "main-list-$D" le 1.3 "<= 1.3"
fi
if has main-csv; then
  ratio_line "--format=csv / text listing, both at $D" main-csv "main-list-$D" le 1.1 "<= 1.1"
  ratio_line "--format=jsonl / text listing, both at $D" main-jsonl "main-list-$D" le 1.15 "<= 1.15"
fi
ratio_line "ls -lR / lister at $D (times faster)" main-ls "main-list-$D"
ratio_line "find -printf / lister at $D (times faster)" main-find "main-list-$D"
if [ -n "$AFTER_TIMES" ]; then
  awk -v a="$(median <<<"$AFTER_TIMES")" -v l="$(seconds_of "main-list-$D")" 'BEGIN {
    r = l > 0 ? a / l : 0
    printf "%-52s %7.3f s  %.1f %% of the lister at its default jobs  goal: <= 2 %%  %s\n",
      "one thread after the walk, before the first output", a, 100 * r,
      (r <= 0.02 ? "met" : "NOT MET") }'
fi
if [ -n "$LISTED" ] && [ "$LISTED" -gt 0 ]; then
  awk -v k="${PEAKS[${INDEX[main-list-$D]}]}" -v n="$LISTED" 'BEGIN {
    b = k * 1024 / n
    printf "%-52s %7.0f  goal: <= 100  %s\n", "lister peak memory per listed file (bytes)", b,
      (b <= 100 ? "met" : "NOT MET") }'
fi
if [ "$HAS_WINDOW" = 1 ]; then
  echo
  awk -v w="$(seconds_of window-tree)" -v e="$(seconds_of window-empty)" \
    -v l="$(seconds_of "main-list-$D")" -v d="$D" 'BEGIN {
    n = w - e
    printf "%-52s %7.3f s\n", "window: start to close, the tree", w
    printf "%-52s %7.3f s\n", "window: start to close, an empty folder (start-up)", e
    printf "%-52s %7.2f  goal: <= 1.5  %s\n", "window minus start-up / lister at " d, n / l,
      (n / l <= 1.5 ? "met" : "NOT MET")
    printf "%-52s %7.2f\n", "window with start-up / lister at " d, w / l
  }'
fi
if [ "$HAS_WINDOW" = 1 ]; then
  # Memory above the window's own start-up per listed file; the peak of five
  # listings in a row against one; the longest event-loop delay during the
  # walks; the close during a walk.
  awk -v t="${PEAKS[${INDEX[window-tree]}]}" -v e="${PEAKS[${INDEX[window-empty]}]}" \
    -v n="$LISTED" 'BEGIN {
    b = (t - e) * 1024 / n
    printf "%-52s %7.0f  goal: <= 160  %s\n", "window peak memory per listed file (bytes)", b,
      (b <= 160 ? "met" : "NOT MET")
  }'
  # The peak after the fifth listing against the peak after the first, in
  # one run (the window tells them): the refreshes must not pile up memory.
  PEAK_RATIO=$(awk '$1 == "peak-kib-after-listing" { if ($2 == 1) first = $3; last = $3 }
    END { if (first > 0) printf "%.3f", last / first }' "$WORK/report-tree5" 2>/dev/null)
  if [ -n "$PEAK_RATIO" ]; then
    awk -v r="$PEAK_RATIO" 'BEGIN { printf "%-52s %7.2f  goal: <= 1.10  %s\n",
      "window peak after five listings / after the first", r, (r <= 1.10 ? "met" : "NOT MET") }'
  fi
  # The walk of one listing; the five in a row also hold the list view's
  # layout of the listing before, which runs as the next walk begins.
  longest_delay() { sed -n 's/^event-loop-delay-ms //p' "$@" 2>/dev/null | sort -n | tail -1; }
  DELAY=$(longest_delay "$WORK/report-tree")
  if [ -n "$DELAY" ]; then
    awk -v d="$DELAY" 'BEGIN { printf "%-52s %7d ms  goal: <= 50  %s\n",
      "window event-loop delay during its walk, longest", d, (d <= 50 ? "met" : "NOT MET") }'
  fi
  DELAY5=$(longest_delay "$WORK/report-tree5")
  if [ -n "$DELAY5" ]; then
    printf '%-52s %7d ms\n' "  the same over five listings in a row" "$DELAY5"
  fi
  CLOSES=()
  for _ in $(seq 1 "$REPS"); do
    if close_ms=$(close_during_walk "$TREE" 100); then CLOSES+=("$close_ms"); fi
  done
  if [ "${#CLOSES[@]}" -gt 0 ]; then
    CLOSE_MEDIAN=$(median <<<"${CLOSES[*]}")
    awk -v c="$CLOSE_MEDIAN" 'BEGIN { printf "%-52s %7d ms  goal: <= 200  %s\n",
      "window close during a walk to exit, median", c, (c <= 200 ? "met" : "NOT MET") }'
  fi
fi
if [ "$HAS_WINDOW" = 1 ]; then
  # The idle window whose tree shows a folder of 3,000 files of which some
  # come and go twenty times a second: its share of a core over 10 seconds.
  IDLE=$(idle_while_files_change)
  if [ -n "$IDLE" ]; then
    awk -v c="$IDLE" 'BEGIN { printf "%-52s %7.2f %%  goal: < 1  %s\n",
      "window idle while files change, share of a core", c, (c < 1 ? "met" : "NOT MET") }'
  fi
fi
if [ "$HAS_FLAT" = 1 ]; then
  echo
  echo "Flat folder: $FLAT, $FLAT_FILES files; $REPS repetitions"
  print_table "${FLAT_SET[@]}"
  echo
  ratio_line "lister at $D / raw walk at 1" "flat-list-$D" flat-raw-1 le 1.0 "<= 1.0"
  ratio_line "lister at 1 / raw walk at 1" flat-list-1 flat-raw-1 le 2.0 "<= 2.0"
  # The largest peak of all runs, at either job count: the memory must not
  # depend on how the threads met.
  awk -v a="${PEAKS[${INDEX[flat-list-1]}]}" -v b="${PEAKS[${INDEX[flat-list-$D]}]}" \
    -v n="$FLAT_FILES" 'BEGIN {
    k = a > b ? a : b; bytes = k * 1024 / n
    printf "%-52s %7.0f  goal: <= 130  %s\n", "lister peak memory per file, flat folder (bytes)",
      bytes, (bytes <= 130 ? "met" : "NOT MET") }'
fi
if [ "$HAS_WORK_TREE" = 1 ]; then
  echo
  echo "Git work trees: $WORK_TREE with ignore files, $PLAIN_WORK_TREE without; $REPS repetitions"
  print_table "${WORK_SET[@]}"
  echo
  ratio_line "--gitignore / without, with ignore files" work-ignore work-list le 1.5 "<= 1.5"
  ratio_line "--gitignore / without, no ignore files" plain-ignore plain-list le 1.05 "<= 1.05"
fi
if [ "$HAS_SHARE" = 1 ]; then
  echo
  echo "Simulated share: slowfs over $SHARE_TREE ($SHARE_FILES files), ${SHARE_DELAY_US} µs per lookup, getattr and directory read; $SHARE_REPS repetitions"
  print_table "${SHARE_SET[@]}"
  echo
  ratio_line "lister at 1 / lister at $D (times faster)" share-list-1 "share-list-$D" ge 8 ">= 8"
  ratio_line "fdfind -H -I / lister at $D (times faster)" share-fd "share-list-$D" gt 1 "> 1"
  ratio_line "tree -a -s -D / lister at $D (times faster)" share-tree "share-list-$D"
  # A kernel that cached entries or attributes would let later runs skip the
  # delay: each run of the sequential lister must pay it at least once per file.
  awk -v times="${TIMES[${INDEX[share-list-1]}]}" -v n="$SHARE_FILES" -v us="$SHARE_DELAY_US" 'BEGIN {
    count = split(times, t, " "); fastest = t[1]
    for (i = 2; i <= count; ++i) if (t[i] < fastest) fastest = t[i]
    floor = n * us / 1e6
    printf "%-52s %7.2f s  (at least %.2f s: %s)\n", "fastest sequential lister run on the share", fastest, floor,
      (fastest >= floor ? "every run paid the delay" : "THE KERNEL CACHED SOMETHING")
  }'
fi
if [ "$HAS_MASK" = 1 ]; then
  echo
  echo "A mask of $MASK_SIZE bytes (settings file), $REPS repetitions"
  print_table "${MASK_SET[@]}"
  echo
  for where in empty tree; do
    awk -v a="${PEAKS[${INDEX[mask-$where-64]}]}" -v b="${PEAKS[${INDEX[mask-$where-1]}]}" \
      -v t="peak memory, $where: --jobs=64 / --jobs=1" 'BEGIN {
      r = b > 0 ? a / b : 0
      printf "%-52s %7.2f  goal: <= 1.2  %s\n", t, r, (r <= 1.2 ? "met" : "NOT MET") }'
  done
  awk -v s="$(seconds_of mask-empty-64)" 'BEGIN {
    printf "%-52s %7.3f s  goal: < 1 s  %s\n", "empty folder at --jobs=64, the mask compiled", s,
      (s < 1 ? "met" : "NOT MET") }'
fi
