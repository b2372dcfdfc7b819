#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; then
# builds the tree again with clang, AddressSanitizer and UBSan, runs every
# test there too, and runs each fuzz target for PF_FUZZ_SECONDS (default
# 10). PF_QUICK=1 stops after the first run. First of all it names any
# C++ file clang-format would change, and reformats nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
PF_CMAKE_ARGS=-DPF_WERROR=ON scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
[ "${PF_QUICK:-0}" = 1 ] && exit 0

echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPF_FUZZ=ON -DPF_BENCH=OFF ${PF_CMAKE_ARGS:-} >/dev/null
cmake --build build-sanitize -j"$(nproc)"
(cd build-sanitize && ctest --output-on-failure -j"$(nproc)")

echo "== each fuzz target for ${PF_FUZZ_SECONDS:-10} s"
PF_FUZZ_BUILD_DIR=build-sanitize scripts/fuzz.sh "${PF_FUZZ_SECONDS:-10}"
