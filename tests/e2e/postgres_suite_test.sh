#!/bin/bash
# End-to-end: a suite whose records are in tables on a PostgreSQL server
# (a throwaway cluster of the test's own). The same positions and history
# go into a suite of SQLite files and into the server's tables, each
# through pfdata import; then, in tmux:
#  - prnexport's export of **ALL** writes the same .PRN files, byte for
#    byte, from both;
#  - filescreen's backup holds the tables as record files of our own, and
#    its restore puts them back into the tables, keeping the files that
#    name them, or, the server stopped meanwhile, changes neither table;
#  - the server stopped during an export of **ALL** ends it the way a
#    failed read does (row 25, the status), the lines read so far kept in
#    the failed symbol's file as they are after any failed Get Next, and
#    nothing else left in the export directory;
#  - pfmain saves a day's prices into the history table, and a second
#    save of that day replaces it;
#  - the server not reachable at the start takes the start-up failure
#    path, and the server is named after it, with no password shown;
#    once it is back, the export of **ALL** is whole and the same again;
#  - two machines' imports into one table at once keep every record.
#
# usage: postgres_suite_test.sh BIN (the directory of the programs and
# their screen images)
set -u
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/tmux_helpers.sh"
source "$(dirname "$0")/postgres_helpers.sh"
for program in pfdata prnexport filescreen PFMENU KVRFILES.SCR; do
  [ -e "$bin/$program" ] || { echo "FAIL: $bin/$program is not built"; exit 1; }
done
e2e_start
pg_start
export LC_ALL=C.UTF-8

# 400 symbols, 600 days each: an export of **ALL** long enough to stop
# the server in the middle of it.
python3 - "$E2E_DIR" <<'PY'
import sys
out = sys.argv[1]
with open(out + "/positions.csv", "w") as f:
    print("symbol,kind,longText,shortText", file=f)
    for s in range(400):
        print("S%04d,S,Stock %d,%d shares" % (s, s, s), file=f)
with open(out + "/history.csv", "w") as f:
    print("symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount", file=f)
    for s in range(400):
        for d in range(600):
            close = "%d %d/8" % (10 + d % 50, (1, 3, 5, 7)[d % 4]) if d % 3 == 0 else "%.2f" % (10 + (s * d) % 997 / 10)
            print("S%04d,%02d-%02d-%d,%s,,,%.3f,%.3f,%d" % (
                s, 1 + d % 12, 1 + (d // 12) % 28, 1970 + d // 336, close,
                11 + d % 7 / 8, 9 + d % 5 / 4, 100 * d), file=f)
PY

# Two suites: records in SQLite files, and in the tables port and history.
lite="$E2E_DIR/lite"
pg="$E2E_DIR/pg"
for suite in "$lite" "$pg"; do
  "$bin/pfdata" init "$suite" >/dev/null || e2e_fail "pfdata init $suite failed"
done
rm "$pg/PORT.DAT" "$pg/HISTORY.DAT"
pg_pointer port >"$pg/PORT.DAT"
pg_pointer history >"$pg/HISTORY.DAT"
cp "$pg/PORT.DAT" "$E2E_DIR/port.pointer"
cp "$pg/HISTORY.DAT" "$E2E_DIR/history.pointer"
for suite in "$lite" "$pg"; do
  "$bin/pfdata" import positions "$suite/PORT.DAT" "$E2E_DIR/positions.csv" >/dev/null ||
    e2e_fail "positions import into $suite failed"
  "$bin/pfdata" import history "$suite/HISTORY.DAT" "$E2E_DIR/history.csv" >/dev/null ||
    e2e_fail "history import into $suite failed"
done
[ "$(pg_sql 'SELECT count(*) FROM history')" = 240000 ] || e2e_fail "the history table has not 240000 rows"

# Exports **ALL** of the suite $1 into its charts directory.
export_all() {
  rm -rf "$1/charts"/*
  e2e_type clear
  e2e_type "cd '$1' && '$bin/prnexport'; echo \"ENDED-\$?\""
  e2e_wait_for '\*\*ALL\*\*' 10 || e2e_fail "the grid did not appear ($1)"
  e2e_keys Enter
}
# Leaves prnexport at its grid, and the menu after it.
leave_prnexport() {
  e2e_keys Escape
  e2e_wait_for '[0-9]   Leave the suite' 10 || e2e_fail "the menu did not come up after Esc"
  e2e_keys Escape
  e2e_wait_for 'ENDED-0' 10 || e2e_fail "no clean end"
}

for suite in "$lite" "$pg"; do
  export_all "$suite"
  e2e_wait_export "$suite/charts" 120 || e2e_fail "the export of $suite did not finish"
  e2e_wait_for '\*\*ALL\*\*' 10 || e2e_fail "the selection screen did not come back ($suite)"
  leave_prnexport
done
[ "$(ls "$lite/charts" | wc -l)" = 400 ] || e2e_fail "not 400 .PRN files from SQLite"
diff -r "$lite/charts" "$pg/charts" >/dev/null || e2e_fail "the exports from SQLite and from the server differ"

# Two machines import at once into one table, each its own file naming
# it and its own connection: every record of both is kept, and of a day
# both put, one record remains.
for machine in 1 2; do
  mkdir "$E2E_DIR/machine$machine"
  pg_pointer imports >"$E2E_DIR/machine$machine/HISTORY.DAT"
  python3 - "$E2E_DIR/machine$machine.csv" "$machine" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    print("symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount", file=f)
    for s in range(50):
        for d in range(1000):
            close = 10 + d % 90
            print("M%s%03d,%02d-%02d-%d,%d,,,%d,%d,%d" % (
                sys.argv[2], s, 1 + d % 12, 1 + (d // 12) % 28, 1970 + d // 336, close, close, close, d), file=f)
    print("BOTH,01-02-2000,%s,,,%s,%s,1" % ((sys.argv[2],) * 3), file=f)
PY
done
"$bin/pfdata" import history "$E2E_DIR/machine1/HISTORY.DAT" "$E2E_DIR/machine1.csv" >"$E2E_DIR/machine1.out" 2>&1 &
first=$!
"$bin/pfdata" import history "$E2E_DIR/machine2/HISTORY.DAT" "$E2E_DIR/machine2.csv" >"$E2E_DIR/machine2.out" 2>&1 &
second=$!
wait "$first" || e2e_fail "the first machine's import failed: $(cat "$E2E_DIR/machine1.out")"
wait "$second" || e2e_fail "the second machine's import failed: $(cat "$E2E_DIR/machine2.out")"
"$bin/pfdata" dump "$E2E_DIR/machine2/HISTORY.DAT" >"$E2E_DIR/imports.dump" || e2e_fail "pfdata dump of imports failed"
for machine in 1 2; do
  [ "$(grep -c "^M$machine" "$E2E_DIR/imports.dump")" = 50000 ] ||
    e2e_fail "not every record of machine $machine is in the table"
done
[ "$(grep -c '^BOTH,' "$E2E_DIR/imports.dump")" = 1 ] || e2e_fail "the day both put is not there once"
[ "$(pg_sql 'SELECT count(*) FROM imports')" = 100001 ] || e2e_fail "the imports table has not 100001 rows"

# The tables' records, for comparing.
tables_digest() {
  pg_sql "SELECT (SELECT md5(string_agg(encode(data, 'hex'), ',' ORDER BY key0, id)) FROM port),
                 (SELECT md5(string_agg(encode(data, 'hex'), ',' ORDER BY key0, id)) FROM history)"
}

# filescreen's backup of the suite to A:, which the file list shows first.
floppy="$E2E_DIR/floppy"
mkdir "$floppy"
printf 'mount A %s\n' "$floppy" >"$E2E_DIR/drives"
start_filescreen() {
  e2e_type clear
  e2e_type "cd '$pg'; PFSUITE_DRIVES='$E2E_DIR/drives' '$bin/filescreen'; echo \"ENDED-\$?\""
  e2e_wait_for 'Press L, B, R or Esc' 10 || e2e_fail "the operations prompt did not appear"
}
leave_filescreen() {
  e2e_keys Escape
  e2e_wait_for '[0-9]   Leave the suite' 10 || e2e_fail "the menu did not come up after filescreen"
  e2e_keys Escape
  e2e_wait_for 'ENDED-0' 10 || e2e_fail "no clean end of filescreen"
}
start_filescreen
e2e_keys L
e2e_wait_for 'HISTORY.DAT  table history on host /tmp/pfpg-e2e-' 10 ||
  e2e_fail "the list does not say where HISTORY.DAT's records are"
e2e_screen | grep -q 'PORT.DAT     table port on host ' || e2e_fail "the list does not say where PORT.DAT's records are"
e2e_keys Space
e2e_keys B
e2e_wait_for 'Back up data files to: A:' 5 || e2e_fail "no backup prompt"
e2e_keys Enter
e2e_wait_for '3 data files backed up to A:\\ and verified' 60 || e2e_fail "the backup did not finish"
e2e_keys Space
leave_filescreen
backed_up=$(tables_digest)
for name in PORT.DAT HISTORY.DAT; do
  head -c 15 "$floppy/$name" | grep -q 'SQLite format 3' || e2e_fail "the backup's $name is not a record file of ours"
done
cmp -s "$floppy/CONFIG.DAT" "$pg/CONFIG.DAT" || e2e_fail "the backup's CONFIG.DAT differs"
# The backup's records are the suite's: a suite of the backup's files
# exports as the suite on the server does.
copy="$E2E_DIR/copy"
"$bin/pfdata" init "$copy" >/dev/null || e2e_fail "pfdata init $copy failed"
cp "$floppy/PORT.DAT" "$floppy/HISTORY.DAT" "$copy/"
export_all "$copy"
e2e_wait_export "$copy/charts" 120 || e2e_fail "the export of the backup did not finish"
e2e_wait_for '\*\*ALL\*\*' 10 || e2e_fail "the selection screen did not come back (backup)"
leave_prnexport
diff -r "$lite/charts" "$copy/charts" >/dev/null || e2e_fail "the backup's records export otherwise"

# Starts filescreen's restore from A: and answers its question.
start_restore() {
  start_filescreen
  e2e_keys R
  e2e_wait_for 'Restore data files from: A:' 5 || e2e_fail "no restore prompt"
  e2e_keys Enter
  e2e_wait_for 'here with the backup\? \(Y/N\)' 10 || e2e_fail "no restore question"
  e2e_keys Y
}

# The tables changed (a symbol's history gone, a day added), then the
# backup restored: the tables hold the backup's records again, and the
# files that name them are as they were.
(cd "$pg" && "$bin/pfdata" delete history S0007) >/dev/null || e2e_fail "pfdata delete on the server failed"
(cd "$pg" && "$bin/pfdata" price S0001 12-31-1999 42.5) >/dev/null || e2e_fail "pfdata price on the server failed"
[ "$(tables_digest)" != "$backed_up" ] || e2e_fail "the tables did not change"
start_restore
e2e_wait_for '3 data files restored from A:\\ and verified' 60 || e2e_fail "the restore did not finish"
e2e_keys Space
leave_filescreen
[ "$(tables_digest)" = "$backed_up" ] || e2e_fail "the restore did not put the backup's records back"
cmp -s "$pg/PORT.DAT" "$E2E_DIR/port.pointer" || e2e_fail "the restore replaced the file naming PORT.DAT's table"
cmp -s "$pg/HISTORY.DAT" "$E2E_DIR/history.pointer" || e2e_fail "the restore replaced the file naming HISTORY.DAT's table"
ls "$pg" | grep -qE '[.][$][$][$]$|RESTORE.SET' && e2e_fail "left behind: $(ls "$pg")"

# pfmain on the server's tables: a day's close typed on its grid (the
# first row, S0000, today) is saved into the history table, and a second
# save of the same day replaces it.
today=$(date +%m-%d-%Y)
for close in 42.5 "43 1/8"; do
  e2e_type clear
  e2e_type "cd '$pg' && '$bin/pfmain'; echo \"ENDED-\$?\""
  e2e_wait_for 'Day.s prices' 10 || e2e_fail "pfmain did not come up"
  e2e_keys 3
  e2e_wait_for 'Prices of a day' 10 || e2e_fail "pfmain's grid did not come up"
  e2e_keys -l "$close"
  e2e_keys F2
  e2e_wait_for "Saved $today" 15 || e2e_fail "pfmain did not save the day ($close)"
  e2e_keys Escape
  e2e_wait_for 'Day.s prices' 10 || e2e_fail "pfmain's first screen did not come back"
  e2e_keys Escape
  e2e_wait_for '[0-9]   Leave the suite' 10 || e2e_fail "the menu did not come up after pfmain"
  e2e_keys Escape
  e2e_wait_for 'ENDED-0' 10 || e2e_fail "no clean end after pfmain"
done
saved=$("$bin/pfdata" dump "$pg/HISTORY.DAT" | grep -c "^S0000,$today,")
[ "$saved" = 1 ] || e2e_fail "pfmain's day is in the table $saved times"
# The close as typed; the rest of the row as pfmain filled it from the
# symbol's latest day.
"$bin/pfdata" dump "$pg/HISTORY.DAT" | grep -q "^S0000,$today,43 1/8," ||
  e2e_fail "pfmain's day in the table: $("$bin/pfdata" dump "$pg/HISTORY.DAT" | grep "^S0000,$today,")"
(cd "$pg" && "$bin/pfdata" delete history S0000 "$today") >/dev/null || e2e_fail "pfdata delete failed"

# The server stopped while a restore fills the tables: neither table
# changes.
(cd "$pg" && "$bin/pfdata" price S0002 12-31-1999 17) >/dev/null || e2e_fail "pfdata price failed"
changed=$(tables_digest)
start_restore
e2e_wait_for 'Restoring the records into the server' 30 || e2e_fail "the restore did not begin"
pg_stop immediate || e2e_fail "the server did not stop"
e2e_wait_for 'nothing restored' 30 || e2e_fail "the restore did not fail"
e2e_keys Space
leave_filescreen
pg_restart || e2e_fail "the server did not start again"
[ "$(tables_digest)" = "$changed" ] || e2e_fail "the restore cut short changed the tables"
(cd "$pg" && "$bin/pfdata" delete history S0002 12-31-1999) >/dev/null || e2e_fail "pfdata delete failed"

# The server stopped in the middle of an export of **ALL**: the read
# failure on row 25 (a Get Next's, or the Get Greater's that begins the
# next symbol) ends the export.
export_all "$pg"
for _ in $(seq 300); do
  [ "$(ls "$pg/charts" | wc -l)" -ge 20 ] && break
  sleep 0.02
done
pg_stop immediate || e2e_fail "the server did not stop"
[ "$(ls "$pg/charts" | wc -l)" -lt 400 ] || e2e_fail "the export was over before the server stopped"
e2e_wait_for 'ERROR on GET (NEXT|GREATER) for HISTORY.DAT, RC = +2( |$)' 60 ||
  e2e_fail "no read failure on row 25"
# After a key the export is over; with the server still down, the
# selection screen cannot read PORT.DAT, and goes back to the menu.
e2e_keys Space
e2e_wait_for 'ERROR on GET GREATER for PORT.DAT, RC = +2( |$)' 30 || e2e_fail "no read failure of PORT.DAT"
# The lines read before the failure stay in the failed symbol's file
# (whole lines, renamed into place whole); every other file is whole.
ls "$pg/charts" | grep -qv '[.]PRN$' && e2e_fail "left in the export directory: $(ls "$pg/charts" | grep -v '[.]PRN$')"
cut_short=0
for prn in "$pg/charts"/*.PRN; do
  cmp -s "$prn" "$lite/charts/${prn##*/}" && continue
  size=$(stat -c %s "$prn")
  cmp -s -n "$size" "$prn" "$lite/charts/${prn##*/}" && [ $((size % 62)) = 0 ] ||
    e2e_fail "${prn##*/} is not the lines of the export from SQLite"
  cut_short=$((cut_short + 1))
done
[ "$cut_short" -le 1 ] || e2e_fail "$cut_short files cut short"
e2e_keys Space
e2e_wait_for '[0-9]   Leave the suite' 10 || e2e_fail "the menu did not come up after the failures"
e2e_keys Escape
e2e_wait_for 'ENDED-0' 10 || e2e_fail "no clean end after the failures"

# The server not reachable at the start: the start-up failure, and the
# password libpq would take from the environment shown nowhere.
e2e_type "export PGPASSWORD=NotOnScreen42; clear"
e2e_type "cd '$pg' && '$bin/prnexport'; echo \"ENDED-\$?\""
e2e_wait_for 'ENDED-[0-9]' 30 || e2e_fail "prnexport did not end with the server down"
e2e_screen | grep -q 'Fatal open error for HISTORY.DAT - Errf =  2 program abort' ||
  e2e_fail "no start-up failure"
e2e_screen -J | grep -qF "HISTORY.DAT: its records are in table history on host $PG_DIR, port $PG_PORT" ||
  e2e_fail "the server is not named"
e2e_screen | grep -q 'NotOnScreen42' && e2e_fail "the password was shown"
pg_restart || e2e_fail "the server did not start again"

# The server back: the same export of **ALL** writes every file whole
# again, the same bytes as from SQLite.
e2e_type "unset PGPASSWORD"
export_all "$pg"
e2e_wait_export "$pg/charts" 120 || e2e_fail "the export after the restart did not finish"
e2e_wait_for '\*\*ALL\*\*' 10 || e2e_fail "the selection screen did not come back after the restart"
leave_prnexport
diff -r "$lite/charts" "$pg/charts" >/dev/null || e2e_fail "the export after the restart differs from SQLite's"
echo "PASS"
