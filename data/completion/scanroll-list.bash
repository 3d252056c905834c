# SPDX-License-Identifier: GPL-3.0-or-later
# Bash completion for scanroll-list: its options, the values of --size-unit
# and --format, files for -o/--output and --settings=, folders for FOLDER.
# Installed as share/bash-completion/completions/scanroll-list; it needs
# nothing of the bash-completion package.

_scanroll_list() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]:-}
  local option='' value=''
  COMPREPLY=()

  # "--opt=value": bash splits the word at "=" when COMP_WORDBREAKS holds it
  # ("--opt" "=" "value"); without it the word comes whole.
  if [[ $cur == = ]]; then
    option=$prev
  elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
    value=$cur
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*}
    value=${cur#*=}
  fi
  if [[ -n $option ]]; then
    local prefix=''
    [[ $cur == --*=* ]] && prefix="$option="
    case $option in
      --size-unit) COMPREPLY=($(compgen -P "$prefix" -W 'bytes binary decimal' -- "$value")) ;;
      --format) COMPREPLY=($(compgen -P "$prefix" -W 'text csv jsonl html' -- "$value")) ;;
      --totals) COMPREPLY=($(compgen -P "$prefix" -W 'tree' -- "$value")) ;;
      --output | --settings | --select)
        compopt -o filenames 2>/dev/null
        local IFS=$'\n'
        COMPREPLY=($(compgen -P "$prefix" -f -- "$value"))
        ;;
    esac
    return 0
  fi

  case $prev in
    -o)
      compopt -o filenames 2>/dev/null
      local IFS=$'\n'
      COMPREPLY=($(compgen -f -- "$cur"))
      return 0
      ;;
    -m | -L | -j) return 0 ;;  # a mask or a number: nothing to offer
  esac

  if [[ $cur == -* ]]; then
    local options='-m --mask= -r --subdirs -R --no-subdirs -L --levels= -d --only-dirs
      --no-only-dirs --indent --no-indent -H --hidden --no-hidden -S --system --no-system
      --gitignore --no-gitignore -x --one-file-system --no-one-file-system
      --name --name= --no-name --size --size= --no-size --size-unit= --date --date= --no-date
      --attr --attr= --no-attr --select= --exclude= -j --jobs= --format= --totals --totals= --no-totals
      -o --output=
      --lf -q --quiet --settings --settings= -h --help --version'
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    # An option that takes a value goes on after its "=".
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    return 0
  fi

  # FOLDER
  compopt -o filenames 2>/dev/null
  local IFS=$'\n'
  COMPREPLY=($(compgen -d -- "$cur"))
}

complete -F _scanroll_list scanroll-list
