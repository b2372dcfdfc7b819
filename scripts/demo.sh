#!/usr/bin/env bash
# Builds the programs, makes the demo suite in demo/ when it is missing,
# and starts the menu PFMENU in it, from which the whole suite can be gone
# round.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(prnexport filescreen PFMENU pfdata scrtool screens)
# The chart program, where this tree has it.
[ -f chart/CMakeLists.txt ] && targets+=(pfchart)
scripts/build.sh "${targets[@]}" >/dev/null
if [ ! -f demo/HISTORY.DAT ]; then
  build/bin/pfdata demo "$PWD/demo"
fi
# A demo suite made before the menu existed gets its screen image.
[ -f demo/PFMENU.SCR ] || cp build/bin/PFMENU.SCR demo/
cd demo
exec ../build/bin/PFMENU
