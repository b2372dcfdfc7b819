#!/usr/bin/env bash
# Measures the record files on a PostgreSQL server against our SQLite
# files, on a throwaway cluster of its own reached over its Unix socket:
#  (a) prnexport's export of "**ALL**" over a generated history of RECORDS
#      records (default 1,000,000) of 72 symbols, with HISTORY.DAT a
#      pointer file to a table, against the same suite with HISTORY.DAT an
#      SQLite file; each export in a process of its own, alternating, best
#      of RUNS (default 3); target: ratio <= 3. The two exports' .PRN files
#      must be the same bytes;
#  (b) `pfdata import` of a CSV of RECORDS history records into a new
#      table, against psql's \copy of the same CSV into a plain table of
#      eight text columns; best of RUNS, alternating; target: ratio <= 1.5.
#      Beside them, the least any import into the engine's table costs:
#      \copy of the same records, in the binary form the table stores,
#      into a new table with its columns and indexes; and what the server
#      does of pfdata's import: in one transaction, \copy of the stored
#      rows in the order of the key into a new table, then its index;
#  (c) the table's and its index's size per record after the import, for
#      sizing a server.
# The cluster runs with the server's default settings (fsync on), as the
# user postgres when run as root, and is removed at the end.
#
# usage: bench/run_postgres.sh [RECORDS]
# environment: PF_BUILD_DIR (default build), RUNS, PF_BENCH_DIR (scratch
# directory, default a new one under /tmp, removed afterwards).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
records="${1:-1000000}"
runs="${RUNS:-3}"
build="${PF_BUILD_DIR:-$root/build}"
bin="$build/bin"

source "$root/bench/bench_lib.sh"
build_targets run_postgres prn_export_bench pfdata rm_history_csv

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$pg_bin/initdb" ] || { echo "run_postgres: no PostgreSQL server installed (scripts/setup.sh)" >&2; exit 1; }

scratch_directory postgres-bench
chmod 755 "$work"
cluster="$work/cluster"
mkdir -p "$cluster"
as_server_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$cluster"
  as_server_user=(runuser -u postgres --)
fi
"${as_server_user[@]}" "$pg_bin/initdb" -D "$cluster/data" -U pfbench --auth=trust -E UTF8 \
  --locale=C >"$work/initdb.log"
"${as_server_user[@]}" "$pg_bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w \
  -o "-k $cluster -p 5432 -c listen_addresses=''" start >/dev/null
stop_server() { "${as_server_user[@]}" "$pg_bin/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null || true; }
if [ -n "${PF_BENCH_DIR:-}" ]; then trap stop_server EXIT; else trap 'stop_server; rm -rf "$work"' EXIT; fi
psql_run() { psql -X -q -v ON_ERROR_STOP=1 -h "$cluster" -p 5432 -U pfbench -d postgres "$@"; }

# pointer TABLE: a pointer file naming TABLE on the cluster.
pointer() { printf 'PFSUITE-POSTGRES 1\nhost=%s\nport=5432\ndbname=postgres\nuser=pfbench\ntable=%s\n' "$cluster" "$1"; }
value() { sed -n "s/^$1 //p"; }
seconds_of() { # seconds_of COMMAND...: wall-clock seconds of COMMAND, its output dropped
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "scale=3; ($end - $start) / 1000000000" | bc
}
least() { if (($(echo "$2 < $1" | bc))); then echo "$2"; else echo "$1"; fi; }
verdict() { echo "$1 <= $2" | bc | sed 's/1/met/; s/0/missed/'; }

echo "PostgreSQL $("$pg_bin/postgres" --version | awk '{print $3}') in $cluster; $records records; best of $runs"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"

# (a) The export of **ALL**.
mkdir -p "$work/postgres"
pointer history >"$work/postgres/HISTORY.DAT"
"$bin/prn_export_bench" generate "$work/sqlite" "$records"
"$bin/prn_export_bench" generate "$work/postgres" "$records"
psql_run -c "VACUUM ANALYZE history"
sqlite_best=999999
postgres_best=999999
for ((run = 0; run < runs; run++)); do
  for engine in sqlite postgres; do
    rm -f "$work/$engine/charts/"*.PRN
    seconds=$("$bin/prn_export_bench" export "$work/$engine" | value export_seconds)
    eval "${engine}_best=\$(least \$${engine}_best $seconds)"
  done
done
(cd "$work/sqlite/charts" && ls) >"$work/sqlite.list"
(cd "$work/postgres/charts" && ls) >"$work/postgres.list"
cmp -s "$work/sqlite.list" "$work/postgres.list" ||
  { echo "run_postgres: the exports wrote different files" >&2; exit 1; }
while read -r name; do
  cmp -s "$work/sqlite/charts/$name" "$work/postgres/charts/$name" ||
    { echo "run_postgres: $name differs between the exports" >&2; exit 1; }
done <"$work/sqlite.list"
exported=$(cat "$work/postgres/charts/"*.PRN | wc -l)
[ "$exported" -eq "$records" ] || { echo "run_postgres: exported $exported lines, not $records" >&2; exit 1; }
ratio=$(echo "scale=2; $postgres_best / $sqlite_best" | bc)
printf 'export of **ALL**: PostgreSQL %6.3f s   SQLite %6.3f s   ratio %.2f (target <= 3: %s); the .PRN files the same bytes\n' \
  "$postgres_best" "$sqlite_best" "$ratio" "$(verdict "$ratio" 3)"

# (b) The import.
"$bin/rm_history_csv" "$records" 1000 >"$work/history.csv"
chmod 644 "$work/history.csv"
import_best=999999
copy_best=999999
floor_best=999999
server_best=999999
for ((run = 0; run < runs; run++)); do
  mkdir -p "$work/import$run"
  pointer "imported$run" >"$work/import$run/HISTORY.DAT"
  seconds=$(seconds_of "$bin/pfdata" import history "$work/import$run/HISTORY.DAT" "$work/history.csv")
  import_best=$(least "$import_best" "$seconds")
  psql_run -c "CREATE TABLE plain$run (symbol text, date text, quotea text, quoteb text, quotec text, quoted text, quotee text, amount text)"
  seconds=$(seconds_of psql_run -c "\\copy plain$run FROM '$work/history.csv' WITH (FORMAT csv, HEADER)")
  copy_best=$(least "$copy_best" "$seconds")
  if ((run == 0)); then
    psql_run -c "\\copy (SELECT data, key0 FROM imported0 ORDER BY id) TO '$work/records.bin' WITH (FORMAT binary)"
  fi
  psql_run -c "CREATE TABLE floor$run (LIKE imported0 INCLUDING ALL)"
  seconds=$(seconds_of psql_run -c "\\copy floor$run (data, key0) FROM '$work/records.bin' WITH (FORMAT binary)")
  floor_best=$(least "$floor_best" "$seconds")
done
# After the runs above, so that its writes do not fall into theirs.
psql_run -c "\\copy (SELECT id, data, key0 FROM imported0 ORDER BY key0, id) TO '$work/rows.bin' WITH (FORMAT binary)"
for ((run = 0; run < runs; run++)); do
  seconds=$(seconds_of psql_run -1 -c "SET maintenance_work_mem = '256MB'" \
    -c "CREATE TABLE server$run (LIKE imported0 INCLUDING IDENTITY)" \
    -c "\\copy server$run (id, data, key0) FROM '$work/rows.bin' WITH (FORMAT binary)" \
    -c "CREATE UNIQUE INDEX ON server$run (key0, id)")
  server_best=$(least "$server_best" "$seconds")
done
imported=$(psql_run -At -c "SELECT count(*) FROM imported0")
[ "$imported" -eq "$records" ] || { echo "run_postgres: imported $imported records, not $records" >&2; exit 1; }
ratio=$(echo "scale=2; $import_best / $copy_best" | bc)
printf 'import:            pfdata  %6.3f s   \\copy  %6.3f s   ratio %.2f (target <= 1.5: %s)\n' \
  "$import_best" "$copy_best" "$ratio" "$(verdict "$ratio" 1.5)"
printf '                   \\copy of the stored records into a table with its indexes %6.3f s\n' "$floor_best"
printf '                   the server'"'"'s part of the import: \\copy of the rows in key order, then the index %6.3f s\n' "$server_best"

# (c) Sizes per record after the import.
psql_run -c "VACUUM ANALYZE imported0"
psql_run -At -F ' ' -c "SELECT pg_relation_size('imported0'), pg_indexes_size('imported0'),
  pg_total_relation_size('imported0'), pg_relation_size('plain0')" |
  while read -r table indexes total plain; do
    printf 'size per record:   table %d B   indexes %d B   all (toast, maps) %d B   plain table %d B\n' \
      $((table / records)) $((indexes / records)) $((total / records)) $((plain / records))
  done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
