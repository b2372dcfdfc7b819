#!/usr/bin/env bash
# Builds the programs, makes the demo suite in demo/ when it is missing,
# and starts the menu PFMENU in it, from which the whole suite can be gone
# round.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh prnexport filescreen PFMENU pfmain pfchart pfdata scrtool screens >/dev/null
if [ ! -f demo/HISTORY.DAT ]; then
  build/bin/pfdata demo "$PWD/demo"
fi
# A demo suite made before the menu or pfmain existed gets their images.
for image in PFMENU.SCR PFMAIN.SCR; do
  [ -f "demo/$image" ] || cp "build/bin/$image" demo/
done
cd demo
exec ../build/bin/PFMENU
