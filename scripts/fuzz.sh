#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UBSan, and runs
# each for SECONDS (default 60) on a scratch copy of its seeds in
# fuzz/corpus/NAME/, two at a time. A finding is kept in
# BUILD/fuzz-findings/ and fails the run. Ends with one line
# "fuzz: N passed, M failed".
#
# usage: scripts/fuzz.sh [SECONDS [TARGET...]]
# environment: PF_FUZZ_BUILD_DIR (default build-fuzz), PF_FUZZ_RSS_MB
# (default 512), PF_FUZZ_JOBS (targets at once, default the core count).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds="${1:-60}"
[ $# -gt 0 ] && shift
build="${PF_FUZZ_BUILD_DIR:-build-fuzz}"
rss="${PF_FUZZ_RSS_MB:-512}"
jobs="${PF_FUZZ_JOBS:-$(nproc)}"

scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -DPF_FUZZ=ON -DPF_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_targets >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for binary in "$build"/fuzz/*_fuzz; do
    [ -x "$binary" ] && targets+=("$(basename "$binary")")
  done
fi
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets in $build/fuzz" >&2; exit 1; }

scratch=$(mktemp -d /tmp/pf-fuzz.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/fuzz-findings"

# Runs one target; its libFuzzer output goes to $scratch/NAME.log.
run_target() {
  local name=$1 corpus="$scratch/$1"
  mkdir -p "$corpus"
  local seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  "$build/fuzz/$name" "$corpus" "${seeds[@]}" -max_total_time="$seconds" \
    -rss_limit_mb="$rss" -malloc_limit_mb="$rss" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-findings/$name-" >"$scratch/$name.log" 2>&1
}

pids=()
for name in "${targets[@]}"; do
  run_target "$name" &
  pids+=($!)
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done

passed=0 failed=0
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  if wait "${pids[$i]}"; then result=ok; passed=$((passed + 1)); else result=FAILED; failed=$((failed + 1)); fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$name.log" | tail -n 1)
  printf '%-28s %8ss %12s executions  %s\n' "$name" "$seconds" "${runs:-?}" "$result"
  if [ "$result" = FAILED ]; then tail -n 40 "$scratch/$name.log" | sed 's/^/    /'; fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
