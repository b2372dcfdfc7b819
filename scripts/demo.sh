#!/usr/bin/env bash
# Builds the programs, makes the demo suite in demo/ when it is missing,
# and starts prnexport in it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh prnexport filescreen pfdata scrtool screens >/dev/null
if [ ! -f demo/HISTORY.DAT ]; then
  build/bin/pfdata demo "$PWD/demo"
fi
cd demo
exec ../build/bin/prnexport
