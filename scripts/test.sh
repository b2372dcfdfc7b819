#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
PF_CMAKE_ARGS=-DPF_WERROR=ON scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)"
