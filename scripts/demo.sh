#!/usr/bin/env bash
# Builds the programs, makes the demo suite in demo/ when it is missing,
# and starts the menu PFMENU in it, from which the whole suite can be gone
# round.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh prnexport filescreen PFMENU pfchart pfdata scrtool screens >/dev/null
if [ ! -f demo/HISTORY.DAT ]; then
  build/bin/pfdata demo "$PWD/demo"
fi
# A demo suite made before the menu existed gets its screen image.
[ -f demo/PFMENU.SCR ] || cp build/bin/PFMENU.SCR demo/
cd demo
exec ../build/bin/PFMENU
