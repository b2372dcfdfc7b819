#!/usr/bin/env bash
# Configures and builds into build/ (programs in build/bin/). Arguments are
# targets to build; none builds everything. PF_CMAKE_ARGS goes to the
# configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# A build tree belongs to the checkout it was configured in: in a checkout
# moved or copied since, CMake refuses it, so it is made afresh.
if [ -f build/CMakeCache.txt ]; then
  made_in=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' build/CMakeCache.txt)
  if [ "$(realpath -m "$made_in")" != "$(realpath build)" ]; then
    if [ -L build ]; then
      echo "build/ is a link to a build tree of $made_in; remove it or point it elsewhere" >&2
      exit 1
    fi
    echo "build/ was made in $made_in: building afresh here" >&2
    rm -rf build
  fi
fi
# shellcheck disable=SC2086
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo ${PF_CMAKE_ARGS:-} >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
