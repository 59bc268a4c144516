#!/usr/bin/env bash
# The floor check passes a tree that keeps its floors and fails each kind of break on its own.
set -u
check=$(cd "$(dirname "$0")/.." && pwd)/scripts/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# A tree that keeps its floors: each case adds one file to a fresh copy of it.
make_tree() {
  rm -rf "$work/src"; mkdir -p "$work/src"/{util,text,editors,pages,app,settings,options,find,tree}
  echo '#include <vector>' > "$work/src/util/OdA.h"
  printf '#include "util/OdA.h"\n#include <wx/string.h>\n' > "$work/src/text/OdB.h"
  printf '#include "text/OdB.h"\n#include <wx/textctrl.h>\n' > "$work/src/editors/OdC.h"
  printf '#include "editors/OdC.h"\n#include "tree/OdT.h"\n' > "$work/src/pages/OdD.cpp"
  echo '#include "pages/OdD.h"' > "$work/src/app/OdE.cpp"
  echo '#include "settings/OdS.h"' > "$work/src/options/OdO.h"
  echo '#include "main.h"' > "$work/src/main.cpp"
}

expect() { # expect pass|fail "what" file text
  local want=$1 what=$2 file=$3 text=$4
  make_tree
  [[ -n $file ]] && mkdir -p "$work/src/$(dirname "$file")" && printf '%s\n' "$text" > "$work/src/$file"
  if bash "$check" "$work/src" > "$work/out" 2>&1; then got=pass; else got=fail; fi
  if [[ $got != "$want" ]]; then
    echo "FAILED: $what: expected $want, got $got"; cat "$work/out"; status=1
  else
    echo "ok: $what"
  fi
}

expect pass "a tree that keeps its floors" "" ""
expect fail "an include from a higher floor" util/OdUp.h '#include "app/OdE.h"'
expect fail "a middle folder reaching the frame" editors/OdF.cpp '#include "frame/OndrelFrame.h"'
expect fail "the tree knowing the pages" tree/OdT.cpp '#include "pages/OdD.h"'
expect fail "settings knowing the options dialog" settings/OdS.h '#include "options/OdO.h"'
expect fail "find knowing the tree" find/OdF.cpp '#include "tree/OdT.h"'
expect fail "a window header in the text logic" text/OdW.cpp '#include <wx/textctrl.h>'
expect fail "a GTK header in the text logic" text/OdG.cpp '#include <gtk/gtk.h>'
expect fail "a folder without a floor" search/OdX.cpp '#include "util/OdA.h"'
# Two folders of one floor that include each other.
make_tree; echo '#include "settings/OdS.h"' > "$work/src/text/OdLoop.h"; echo '#include "text/OdB.h"' > "$work/src/settings/OdS.h"
if bash "$check" "$work/src" > "$work/out" 2>&1; then echo "FAILED: a loop on one floor passed"; status=1; else echo "ok: a loop on one floor fails"; fi

# The real tree keeps its floors.
if ! bash "$check"; then status=1; fi
exit $status
