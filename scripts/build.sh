#!/usr/bin/env bash
# Configures and builds into build/ (programs in build/bin/). Arguments are
# targets to build; none builds everything. PF_CMAKE_ARGS goes to the
# configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# shellcheck disable=SC2086
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo ${PF_CMAKE_ARGS:-} >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
