#!/usr/bin/env bash
# Measures the record manager against the sqlite3 command-line tool on a
# generated history of RECORDS records (default 1,000,000) over 72 symbols:
#  (a) reading the whole file in key 2 order through RecordManager::call
#      (Get Greater or Equal, then Get Next to the end) against sqlite3
#      selecting the same rows in the same order from the same file;
#  (b) `pfdata import` of the CSV against sqlite3's `.import` of the same
#      CSV into a plain table.
# Each side runs RUNS times (default 3), alternating; the best time counts.
# Prints the times, the ratios (targets: read 1.0, import 2.0) and the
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
source "$root/bench/bench_lib.sh"
build_targets run_recordmanager pfdata rm_history_csv rm_read_history

scratch_directory rm-bench
csv="$work/history.csv"
ours="$work/HISTORY.DAT"
plain="$work/plain.db"

# "WALL CPU": the seconds the command took and the processor seconds
# (user and system) it used, as numbers with three decimals.
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f "%U %S" -o "$work/cpu" "$@" >/dev/null
  end=$(date +%s%N)
  read -r user system <"$work/cpu"
  echo "$(echo "scale=3; ($end - $start) / 1000000000" | bc) $(echo "$user + $system" | bc)"
}
lesser() { if (( $(echo "$1 < $2" | bc) )); then echo "$1"; else echo "$2"; fi; }

# best_of NAME COMMAND...: runs COMMAND and keeps the least wall and
# processor seconds in NAME_wall and NAME_cpu.
best_of() {
  local name=$1 wall cpu
  shift
  read -r wall cpu < <(measure "$@")
  eval "${name}_wall=\$(lesser $wall \${${name}_wall:-999999})"
  eval "${name}_cpu=\$(lesser $cpu \${${name}_cpu:-999999})"
}

echo "generating $records history records over 72 symbols"
"$bin/rm_history_csv" "$records" 72 >"$csv"

for ((i = 0; i < runs; i++)); do
  best_of import_ours "$bin/pfdata" import history "$ours.$i" "$csv"
  best_of import_cli sqlite3 "$plain.$i" ".mode csv" ".import '$csv' history"
  [ "$i" = 0 ] || rm -f "$ours.$i" "$plain.$i"
done
mv "$ours.0" "$ours"
mv "$plain.0" "$plain"

"$bin/rm_read_history" "$ours" | grep -q "^$records records" ||
  { echo "run_recordmanager: the reader did not read $records records" >&2; exit 1; }
# Keys 0 and 2 of the history share the column key0 (doc/record-files.md).
query="SELECT data FROM record ORDER BY key0, id"
echo "sqlite3 plan: $(sqlite3 "$ours" "EXPLAIN QUERY PLAN $query" | tail -1)"
for ((i = 0; i < runs; i++)); do
  best_of read_ours "$bin/rm_read_history" "$ours"
  best_of read_cli sqlite3 "$ours" "$query"
done

ratio() { echo "scale=4; $1 / $2" | bc; }
size=$(stat -c %s "$ours")
echo "best of $runs runs; seconds elapsed (processor seconds)"
printf 'read, key 2 order: recordCall %6.3f (%6.3f)  sqlite3 %6.3f (%6.3f)  ratio %.2f (%.2f), target <= 1.00\n' \
  "$read_ours_wall" "$read_ours_cpu" "$read_cli_wall" "$read_cli_cpu" \
  "$(ratio "$read_ours_wall" "$read_cli_wall")" "$(ratio "$read_ours_cpu" "$read_cli_cpu")"
printf 'import:            pfdata     %6.3f (%6.3f)  sqlite3 %6.3f (%6.3f)  ratio %.2f (%.2f), target <= 2.00\n' \
  "$import_ours_wall" "$import_ours_cpu" "$import_cli_wall" "$import_cli_cpu" \
  "$(ratio "$import_ours_wall" "$import_cli_wall")" "$(ratio "$import_ours_cpu" "$import_cli_cpu")"
printf 'HISTORY.DAT: %d bytes, %.1f bytes per record (the plain table: %.1f)\n' \
  "$size" "$(echo "scale=2; $size / $records" | bc)" "$(echo "scale=2; $(stat -c %s "$plain") / $records" | bc)"
