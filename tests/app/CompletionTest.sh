#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of scanroll-list, loaded in a non-interactive bash and
# called as bash calls it (COMP_WORDS, COMP_CWORD) in a fixture folder; the
# zsh completion parses; both offer every long option of the lister's --help.
set -euo pipefail
lister=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
completion=$here/../../data/completion

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sub folder" "$work/subdir"
: >"$work/liste.txt"
: >"$work/eigene.ini"
cd "$work"

# shellcheck source=/dev/null
source "$completion/scanroll-list.bash"
failures=0

# complete WORDBREAKS WORD... : the sorted candidates for the last word.
complete_words() {
  local COMP_WORDBREAKS=$1
  shift
  COMP_WORDS=(scanroll-list "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  _scanroll_list
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

# check NAME EXPECTED WORDBREAKS WORD...
check() {
  local name=$1 expected=$2
  shift 2
  local got
  got=$(complete_words "$@")
  if [ "$got" != "$expected" ]; then
    echo "FAIL $name: expected [$expected], got [$got]" >&2
    failures=$((failures + 1))
  fi
}

split=$' \t\n"\'><=;|&(:'  # bash's default: "=" splits "--opt=value"
whole=$' \t\n"\'><;|&(:'   # "=" not among them
check "options by prefix" "--size --size-unit= --size=" "$split" --si
check "long option by prefix" "--help" "$split" --he
check "size units after =" "binary bytes decimal" "$split" --size-unit =
check "size units by prefix" "binary bytes" "$split" --size-unit = b
check "size units in a whole word" "--size-unit=decimal" "$whole" --size-unit=d
check "formats" "jsonl" "$split" --format = j
check "output file after -o" "eigene.ini liste.txt sub folder subdir" "$split" -o ''
check "output file after --output=" "liste.txt" "$split" --output = li
check "settings file" "eigene.ini" "$split" --settings = e
check "settings file in a whole word" "--settings=eigene.ini" "$whole" --settings=e
check "folders only for FOLDER" "sub folder subdir" "$split" --size s
check "no value offered for a mask" "" "$split" -m ''
check "no value offered for a job count" "" "$split" -j ''
check "short options too" "-j" "$split" -q -j
check "parallel options too" "--jobs=" "$split" --exclude=x --j

# Every long option of --help is offered, by bash and by zsh.
mapfile -t options < <("$lister" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ ${#options[@]} -gt 10 ] || { echo "FAIL: no options read from --help" >&2; exit 1; }
offered=" $(complete_words "$split" --) "
for option in "${options[@]}"; do
  if [[ $offered != *" $option "* && $offered != *" $option= "* ]]; then
    echo "FAIL bash completion lacks $option" >&2
    failures=$((failures + 1))
  fi
  if ! grep -q -- "$option[=[]" "$completion/_scanroll-list" &&
    ! grep -q -- "$option}" "$completion/_scanroll-list"; then
    echo "FAIL zsh completion lacks $option" >&2
    failures=$((failures + 1))
  fi
done
# And every short option of --help ("  -o, --output=FILE").
mapfile -t short < <("$lister" --help | grep -oE '^  -[a-zA-Z],' | tr -d ' ,' | sort -u)
[ ${#short[@]} -gt 5 ] || { echo "FAIL: no short options read from --help" >&2; exit 1; }
offered=" $(complete_words "$split" -) "
for option in "${short[@]}"; do
  [[ $offered == *" $option "* ]] || {
    echo "FAIL bash completion lacks $option" >&2
    failures=$((failures + 1))
  }
  grep -qE -- "\{$option\+?," "$completion/_scanroll-list" || {
    echo "FAIL zsh completion lacks $option" >&2
    failures=$((failures + 1))
  }
done
zsh -n "$completion/_scanroll-list" || failures=$((failures + 1))

[ "$failures" = 0 ] || exit 1
echo "completion: ${#options[@]} options, every case as expected"
