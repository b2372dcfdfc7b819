#!/usr/bin/env bash
# Measures pfchart on a generated .PRN file of LINES lines (default
# 100,000), with Google Benchmark, on a headless machine:
#  (a) opening the file (reading, date order, the moving averages, the
#      first screen with them) against reading the same file alone in the
#      same blocks; target: the open under 50 ms;
#  (b) a key (the cursor a column left or right) and the redraw after it,
#      with the moving averages on, in the view that holds every line (365
#      days a column) and in one of 5 days a column; target: under 50 ms.
# Each is the median of REPETITIONS runs (default 5); wall and processor
# times are both given, since the machine may be shared.
#
# usage: bench/run_chart.sh [LINES]
# environment: PF_BUILD_DIR (default build), REPETITIONS.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
lines="${1:-100000}"
repetitions="${REPETITIONS:-5}"
build="${PF_BUILD_DIR:-$root/build}"
bench="$build/bin/chart_bench"

source "$root/bench/bench_lib.sh"
build_targets run_chart chart_bench

csv=$(PF_CHART_LINES="$lines" "$bench" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null)

# "WALL CPU" in milliseconds of the median of benchmark $1 (of its one run
# when REPETITIONS is 1: no aggregates are made then).
median() {
  echo "$csv" | awk -F, -v name="\"$1_median\"" -v one="\"$1\"" \
    '$1 == name || $1 == one { printf "%.3f %.3f\n", $3, $4; exit }'
}
ratio() { echo "scale=2; $1 / $2" | bc; }
verdict() { if (( $(echo "$1 < 50" | bc) )); then echo "met"; else echo "NOT met"; fi; }

read -r read_wall read_cpu < <(median BM_ReadFileAlone)
read -r open_wall open_cpu < <(median BM_OpenAndDraw)
read -r all_wall all_cpu < <(median BM_RedrawAfterKey/0)
read -r year_wall year_cpu < <(median BM_RedrawAfterKey/9)
[ -n "$open_wall" ] && [ -n "$read_wall" ] || { echo "run_chart: no results" >&2; echo "$csv" >&2; exit 1; }

echo "pfchart on a .PRN file of $lines lines, median of $repetitions runs (wall / processor ms)"
printf 'reading the file alone       %8.2f / %8.2f\n' "$read_wall" "$read_cpu"
printf 'open and first screen        %8.2f / %8.2f   ratio to reading %s / %s   target < 50 ms: %s\n' \
  "$open_wall" "$open_cpu" "$(ratio "$open_wall" "$read_wall")" "$(ratio "$open_cpu" "$read_cpu")" \
  "$(verdict "$open_wall")"
printf 'key and redraw, every line   %8.2f / %8.2f   ratio to reading %s / %s   target < 50 ms: %s\n' \
  "$all_wall" "$all_cpu" "$(ratio "$all_wall" "$read_wall")" "$(ratio "$all_cpu" "$read_cpu")" \
  "$(verdict "$all_wall")"
printf 'key and redraw, 5 days       %8.2f / %8.2f   ratio to reading %s / %s\n' \
  "$year_wall" "$year_cpu" "$(ratio "$year_wall" "$read_wall")" "$(ratio "$year_cpu" "$read_cpu")"
