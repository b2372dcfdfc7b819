#!/usr/bin/env bash
# Measures prnexport's export of "**ALL**" over a generated history of
# RECORDS records (default 1,000,000) of 72 symbols, on a headless machine
# writing real .PRN files:
#  (a) time: the export through the program's own code against reading the
#      same records in the same order through the record manager alone,
#      alternating in one process, best of RUNS (default 5);
#      target: wall-clock ratio <= 1.5 on a disk as on tmpfs; also lines
#      per second. On a disk the export also pays the kernel's writing of
#      the .PRN files and making them durable, which reading does not, and
#      which the export lets run while it writes the next files; on tmpfs
#      (PF_BENCH_DIR=/dev/shm/...) the ratio is the program's own work;
#  (b) peak memory (ru_maxrss) of the export in a process of its own at
#      RECORDS records against one at 10,000; target: ratio <= 1.2. The
#      same for the reading alone, to show the record manager's share.
#
# usage: bench/run_prnexport.sh [RECORDS]
# environment: PF_BUILD_DIR (default build), RUNS, PF_BENCH_DIR (scratch
# directory, default a new one under /tmp, removed afterwards).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
records="${1:-1000000}"
runs="${RUNS:-5}"
build="${PF_BUILD_DIR:-$root/build}"
bench="$build/bin/prn_export_bench"

source "$root/bench/bench_lib.sh"
build_targets run_prnexport prn_export_bench

scratch_directory prn-bench

value() { sed -n "s/^$1 //p"; }

echo "generating suites of $records and 10000 history records over 72 symbols in $work ($(stat -f -c %T "$work"))"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
"$bench" generate "$work/large" "$records"
"$bench" generate "$work/small" 10000

compare=$("$bench" compare "$work/large" "$runs")
lines=$(echo "$compare" | value records)
[ "$lines" -eq "$records" ] || { echo "run_prnexport: read $lines records, not $records" >&2; exit 1; }
exported=$(cat "$work/large/charts/"*.PRN | wc -l)
[ "$exported" -eq "$records" ] || { echo "run_prnexport: exported $exported lines, not $records" >&2; exit 1; }

target=1.5
ratio=$(echo "$compare" | value ratio)
printf 'time:   export %6.3f s   reading alone %6.3f s   ratio %.2f (target <= %.2f: %s)   %s lines/s\n' \
  "$(echo "$compare" | value export_seconds)" "$(echo "$compare" | value read_seconds)" \
  "$ratio" "$target" "$(echo "$ratio <= $target" | bc | sed 's/1/met/; s/0/missed/')" \
  "$(echo "$compare" | value lines_per_second)"
printf 'cpu:    export %6.3f s   reading alone %6.3f s   ratio %.2f (processor time only)\n' \
  "$(echo "$compare" | value export_cpu_seconds)" "$(echo "$compare" | value read_cpu_seconds)" \
  "$(echo "$compare" | value cpu_ratio)"
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"

for what in export read; do
  small=$("$bench" "$what" "$work/small" | value peak_kilobytes)
  large=$("$bench" "$what" "$work/large" | value peak_kilobytes)
  printf 'memory: %-6s %8d KB at %d records, %8d KB at 10000, ratio %.2f%s\n' "$what" "$large" \
    "$records" "$small" "$(echo "scale=4; $large / $small" | bc)" \
    "$([ "$what" = export ] && echo ' (target <= 1.20)' || echo ' (record manager alone)')"
done
