#!/usr/bin/env bash
# Builds with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh -DPF_WERROR=ON
cd build
ctest --output-on-failure -j"$(nproc)"
