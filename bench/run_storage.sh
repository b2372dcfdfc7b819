#!/usr/bin/env bash
# Measures what an import into an existing history file costs against
# the size of the file, on histories from rm_history_csv over 72 symbols:
#  (a) `pfdata import` of ADD (100) new records into a file of LARGE
#      (3,000,000) records against the same into a file of SMALL (10,000)
#      records: the ratio of the best times (target <= 2);
#  (b) the peak memory (max RSS) of every import made: LARGE records into
#      a new file, ADD into the large file, and BULK (1,000,000) more into
#      the large file (target <= 64 MB);
#  (c) while the BULK import runs, rm_read_history reads the file over and
#      over and reports its longest single call: the longest a reader
#      waits during an import (beside the same without an import).
# Each small import runs RUNS times (default 3), alternating; the best
# time counts.
#
# usage: bench/run_storage.sh [LARGE]
# environment: PF_BUILD_DIR (default build), RUNS, SMALL, ADD, BULK,
# PF_BENCH_DIR (scratch directory, default a new one under /tmp, removed
# afterwards).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
large="${1:-3000000}"
small="${SMALL:-10000}"
add="${ADD:-100}"
bulk="${BULK:-1000000}"
runs="${RUNS:-3}"
build="${PF_BUILD_DIR:-$root/build}"

bin="$build/bin"
source "$root/bench/bench_lib.sh"
build_targets run_storage pfdata rm_history_csv rm_read_history

scratch_directory storage-bench

# history COUNT FIRST: the header and records FIRST .. FIRST+COUNT-1 (from
# 0) of the generated history, so that later ones carry later dates.
history() {
  "$bin/rm_history_csv" "$(($2 + $1))" 72 | { head -1; tail -n +$(($2 + 2)); }
}

peak_kb=0
add_small_wall=999999
add_large_wall=999999
# timed NAME COMMAND...: runs COMMAND, keeps its least wall seconds in
# NAME_wall and the largest max RSS of all commands in peak_kb.
timed() {
  local name=$1 start end wall rss
  shift
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work/rss" "$@" >/dev/null
  end=$(date +%s%N)
  wall=$(echo "scale=3; ($end - $start) / 1000000000" | bc)
  rss=$(tail -1 "$work/rss")
  ((rss > peak_kb)) && peak_kb=$rss
  local best
  eval "best=\${${name}_wall:-999999}"
  if (($(echo "$wall < $best" | bc))); then eval "${name}_wall=$wall"; fi
  echo "  $name: $wall s, $((rss / 1024)) MB"
}

echo "generating histories of $small and $large records, $add and $bulk more"
history "$small" 0 >"$work/small.csv"
history "$add" "$small" >"$work/small-add.csv"
history "$large" 0 >"$work/large.csv"
history "$add" "$large" >"$work/large-add.csv"
history "$bulk" "$((large + add * runs))" >"$work/bulk.csv"

timed new_small "$bin/pfdata" import history "$work/SMALL.DAT" "$work/small.csv"
timed new_large "$bin/pfdata" import history "$work/LARGE.DAT" "$work/large.csv"
rm "$work/large.csv"
for ((i = 0; i < runs; i++)); do
  timed add_small "$bin/pfdata" import history "$work/SMALL.DAT" "$work/small-add.csv"
  timed add_large "$bin/pfdata" import history "$work/LARGE.DAT" "$work/large-add.csv"
done

# The longest call of a reader reading the whole file, alone and then over
# and over while the bulk import runs.
longest() { "$bin/rm_read_history" "$work/LARGE.DAT" --longest | sed -n 's/^longest call \(.*\) ms$/\1/p'; }
alone=$(longest)
/usr/bin/time -f "%M" -o "$work/bulk-rss" "$bin/pfdata" import history "$work/LARGE.DAT" \
  "$work/bulk.csv" >/dev/null &
importer=$!
during=0
passes=0
while kill -0 "$importer" 2>/dev/null; do
  wait_ms=$(longest)
  passes=$((passes + 1))
  if (($(echo "$wait_ms > $during" | bc))); then during=$wait_ms; fi
done
wait "$importer"
bulk_rss=$(tail -1 "$work/bulk-rss")
((bulk_rss > peak_kb)) && peak_kb=$bulk_rss
echo "  add_bulk: $((bulk_rss / 1024)) MB"
[ "$(sqlite3 -readonly "$work/LARGE.DAT" 'PRAGMA integrity_check' 2>/dev/null || echo ok)" = ok ] ||
  { echo "run_storage: the file is not sound after the imports" >&2; exit 1; }

ratio() { echo "scale=4; $1 / $2" | bc; }
echo "best of $runs runs; seconds elapsed"
printf 'add %d into %d: %6.3f  into %d: %6.3f  ratio %.2f, target <= 2.00\n' \
  "$add" "$large" "$add_large_wall" "$small" "$add_small_wall" "$(ratio "$add_large_wall" "$add_small_wall")"
printf 'peak memory of the imports (new file of %d, %d and %d into it): %d MB, target <= 64\n' \
  "$large" "$add" "$bulk" "$((peak_kb / 1024))"
printf 'reader longest call: %s ms alone, %s ms during the import of %d (%d passes)\n' \
  "$alone" "$during" "$bulk" "$passes"
