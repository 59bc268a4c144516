#!/usr/bin/env bash
# Holds src/ to its floors: a folder includes only folders on its own floor or below, and a few
# folders are kept from what they must never know. Exits 1 and lists every include that breaks a rule.
# Usage: scripts/check-layers.sh [source root, default: the src/ beside this script]
set -u
src=${1:-$(cd "$(dirname "$0")/.." && pwd)/src}

# Floor of each folder, from the bottom. main.cpp sits above them all.
declare -A floor=(
  [util]=0
  [platform]=1
  [settings]=2 [tags]=2 [image]=2 [base]=2 [text]=2
  [files]=3 [canvas]=3 [options]=3 [editors]=3
  [find]=4 [tree]=4
  [pages]=5
  [frame]=6
  [app]=7
)

# Folders a folder must not include although the floors would allow it.
declare -A forbidden=(
  [settings]="options"
  [find]="tree"
)

# The window-free logic of text/ includes no window toolkit: only these wx headers.
text_wx_allowed='^wx/(string|arrstr|colour|defs|log|regex|filefn|filename|uri|tokenzr|strconv|buffer|datetime|ffile|file|utils)\.h$'

failures=0
fail() { echo "$1"; failures=$((failures + 1)); }

while IFS= read -r file; do
  rel=${file#"$src"/}
  [[ $rel == */* ]] || continue # main.cpp
  folder=${rel%%/*}
  if [[ -z ${floor[$folder]+x} ]]; then
    fail "$rel: folder $folder has no floor in scripts/check-layers.sh"
    continue
  fi
  while IFS= read -r line; do
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      target=${BASH_REMATCH[1]%%/*}
      [[ ${BASH_REMATCH[1]} == */* ]] || continue
      [[ $target == "$folder" ]] && continue
      if [[ -z ${floor[$target]+x} ]]; then
        fail "$rel: includes ${BASH_REMATCH[1]} from a folder with no floor"
      elif ((floor[$target] > floor[$folder])); then
        fail "$rel: includes ${BASH_REMATCH[1]} from a higher floor"
      elif [[ " ${forbidden[$folder]:-} " == *" $target "* ]]; then
        fail "$rel: includes ${BASH_REMATCH[1]}, which $folder must not know"
      fi
    elif [[ $folder == text && $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      header=${BASH_REMATCH[1]}
      if [[ $header == gtk/* || $header == gdk/* || $header == glib* || $header == X11/* ]] ||
         [[ $header == wx/* && ! $header =~ $text_wx_allowed ]]; then
        fail "$rel: includes <$header>, a window header in window-free text logic"
      fi
    fi
  done < "$file"
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)

# Folders on one floor may include each other, but not in a loop.
edges=$(grep -rhoE --include='*.h' --include='*.cpp' -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$src" |
  sed -E "s#^$src/([^/:]+)/[^:]*:.*\"([a-z]+)/#\1 \2#" | awk '$1 != $2' | sort -u)
if [[ -n $edges ]] && ! tsort <<<"$edges" >/dev/null 2>&1; then
  fail "folders include each other in a loop: $(tsort <<<"$edges" 2>&1 >/dev/null | grep -v 'input contains a loop' | sed 's/^tsort: //' | tr '\n' ' ')"
fi

if ((failures > 0)); then
  echo "$failures include(s) break the floors of src/"
  exit 1
fi
echo "src/ keeps its floors"
