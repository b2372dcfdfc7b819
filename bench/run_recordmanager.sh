#!/usr/bin/env bash
# Measures the record manager against the sqlite3 command-line tool on a
# generated history of RECORDS records (default 1,000,000) over 72 symbols:
#  (a) reading the whole file in key 2 order through RecordManager::call
#      (Get Greater or Equal, then Get Next to the end) against sqlite3
#      selecting the same rows in the same order from the same file;
#  (b) `pfdata import` of the CSV against sqlite3's `.import` of the same
#      CSV into a plain table.
# Each side runs RUNS times (default 3), alternating; the best time counts.
# Prints the times, the ratios (targets: read 1.2, import 2.0) and the
# file's size per record.
#
# usage: bench/run_recordmanager.sh [RECORDS]
# environment: PF_BUILD_DIR (default build), RUNS, PF_BENCH_DIR (scratch
# directory, default a new one under /tmp, removed afterwards).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
records="${1:-1000000}"
runs="${RUNS:-3}"
build="${PF_BUILD_DIR:-$root/build}"

command -v sqlite3 >/dev/null || { echo "run_recordmanager: sqlite3 is not installed" >&2; exit 1; }
bin="$build/bin"
if ! { [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null; } ||
   ! cmake --build "$build" -j2 --target pfdata rm_history_csv rm_read_history >/dev/null; then
  [ -x "$bin/pfdata" ] && [ -x "$bin/rm_read_history" ] && [ -x "$bin/rm_history_csv" ] ||
    { echo "run_recordmanager: build failed" >&2; exit 1; }
  echo "run_recordmanager: build failed; measuring the programs already in $bin" >&2
fi

work="${PF_BENCH_DIR:-$(mktemp -d /tmp/pf-rm-bench.XXXXXX)}"
mkdir -p "$work"
[ -n "${PF_BENCH_DIR:-}" ] || trap 'rm -rf "$work"' EXIT
csv="$work/history.csv"
ours="$work/HISTORY.DAT"
plain="$work/plain.db"

# Seconds taken by the command, to the millisecond.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo "scale=3; ($end - $start) / 1000000000" | bc
}
lesser() { if (( $(echo "$1 < $2" | bc) )); then echo "$1"; else echo "$2"; fi; }

import_ours() { rm -f "$ours"; "$bin/pfdata" import history "$ours" "$csv"; }
import_cli() { rm -f "$plain"; sqlite3 "$plain" ".mode csv" ".import '$csv' history"; }
read_ours() { "$bin/rm_read_history" "$ours"; }
read_cli() { sqlite3 "$ours" "SELECT data FROM record ORDER BY key0, id" >/dev/null; }

echo "generating $records history records over 72 symbols"
"$bin/rm_history_csv" "$records" 72 >"$csv"

best_import_ours=999999 best_import_cli=999999
for ((i = 0; i < runs; i++)); do
  best_import_ours=$(lesser "$(seconds import_ours)" "$best_import_ours")
  best_import_cli=$(lesser "$(seconds import_cli)" "$best_import_cli")
done

read_ours | grep -q "^$records records" || { echo "run_recordmanager: the reader did not read $records records" >&2; exit 1; }
echo "sqlite3 plan: $(sqlite3 "$ours" "EXPLAIN QUERY PLAN SELECT data FROM record ORDER BY key0, id" | tail -1)"
best_read_ours=999999 best_read_cli=999999
for ((i = 0; i < runs; i++)); do
  best_read_ours=$(lesser "$(seconds read_ours)" "$best_read_ours")
  best_read_cli=$(lesser "$(seconds read_cli)" "$best_read_cli")
done

size=$(stat -c %s "$ours")
printf 'read   key 2 order: recordCall %6.3f s   sqlite3 %6.3f s   ratio %.2f (target <= 1.20)\n' \
  "$best_read_ours" "$best_read_cli" "$(echo "scale=4; $best_read_ours / $best_read_cli" | bc)"
printf 'import:             pfdata     %6.3f s   sqlite3 %6.3f s   ratio %.2f (target <= 2.00)\n' \
  "$best_import_ours" "$best_import_cli" "$(echo "scale=4; $best_import_ours / $best_import_cli" | bc)"
printf 'HISTORY.DAT: %d bytes, %.1f bytes per record (plain table: %.1f)\n' \
  "$size" "$(echo "scale=2; $size / $records" | bc)" "$(echo "scale=2; $(stat -c %s "$plain") / $records" | bc)"
