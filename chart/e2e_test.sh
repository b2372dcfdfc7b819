#!/bin/bash
# End-to-end: pfchart on a real terminal. Makes a small export directory
# named by CONFIG.DAT, runs the program in tmux (80x25), checks the legend,
# the axis labels and the line's cells, moves the cursor and reads its
# values, shows the averages and a second file, moves with a few keys,
# presses Esc, and checks that the terminal is restored and PFMENU was
# looked for; then, started with a file, q returns to the shell.
#
# Last, a symbol's history straight from HISTORY.DAT (--history).
#
# usage: e2e_test.sh PFCHART PFDATA
set -u
program=$1
pfdata=$2
source "$(dirname "$0")/../tests/e2e/tmux_helpers.sh"
e2e_start
# Alone in a directory of its own, so that no menu is found beside it.
mkdir "$E2E_DIR/bin"
cp "$program" "$E2E_DIR/bin/pfchart"
program="$E2E_DIR/bin/pfchart"

suite="$E2E_DIR/suite"
charts="$suite/charts"
mkdir -p "$charts"
printf 'E2E,USER,1.0\r\nC,%s\r\n' "$(echo "$charts" | tr / '\\')" >"$suite/CONFIG.DAT"
# AAA: 70 days from 01-01-1990, the stored price 10 then 20, the range a
# point above it, as the export writes them.
line() { printf '%-10s%-12s%-12s%-13s%-8s     \r\n' "$1" "$2" "$3" "$4" "$5"; }
for d in $(seq 0 69); do
  date=$(date -u -d "1990-01-01 + $d days" +%y%m%d)
  if [ "$d" -lt 35 ]; then p=10; else p=20; fi
  line "$date" "$p" "$((p + 1))" "$p" " 100"
done >"$charts/AAA.PRN"
line 900105 "5 1/2" "6" "5" " 1" >"$charts/BBB.PRN"  # no .PRN line: a price not converted
# CCC: the same days, the stored price 40 throughout.
for d in $(seq 0 69); do
  line "$(date -u -d "1990-01-01 + $d days" +%y%m%d)" "" "" 40 ""
done >"$charts/CCC.PRN"
before=$(cd "$charts" && sha256sum ./*.PRN)

e2e_type "modes=\$(stty -g); cd '$suite'"
e2e_type "'$program'; echo \"ENDED-\$? \$( [ \"\$(stty -g)\" = \"\$modes\" ] && echo same || echo changed)\""
e2e_wait_for 'AAA\.PRN' 10 || e2e_fail "the chart did not appear"

export LC_ALL=C.UTF-8
screen=$(e2e_screen)
row() { echo "$screen" | sed -n "${1}p"; }
row 1 | grep -q 'AAA.PRN  (1 of 3) .*01-01-1990 to 03-11-1990  1 day a column' || e2e_fail "title: $(row 1)"
row 2 | grep -q '^ █ range  █ price  █ amount$' || e2e_fail "legend: $(row 2)"
# The legend's samples in their colours: cyan (36), yellow (93), green (32).
e2e_screen -e -S 1 -E 1 | grep -q $'36m█.*range.*93m█.*price.*32m█.*amount' ||
  e2e_fail "the legend's colours: $(e2e_screen -e -S 1 -E 1 | cat -v)"
# Price labels from 10 in steps of 2 in columns 1-9, the axis in column 10.
row 16 | grep -q '^       10┤' || e2e_fail "label 10 not on row 16: $(row 16)"
row 4 | grep -q '^       20┤' || e2e_fail "label 20 not on row 4: $(row 4)"
row 22 | grep -q '^          1990   8' || e2e_fail "date labels: $(row 22)"
# The line: at 10 in the bottom half of row 16 for the first 35 days (the
# range above it), climbing in the 36th, and at 20 in the top half of row 4.
row 16 | grep -Eq '^       10┤(▄){35}▀( ·)+$' || e2e_fail "line at 10 not on row 16: $(row 16)"
row 4 | grep -Eq '^       20┤( ·){17} █(▀){34}$' || e2e_fail "line at 20 not on row 4: $(row 4)"
# Its colour: yellow (93) on cyan (46).
e2e_screen -e -S 15 -E 15 | grep -q $'\e\\[[0-9;]*93[;m][^▄]*46m▄\|\e\\[[0-9;]*46[;m][^▄]*93m▄' ||
  e2e_fail "the line is not yellow on the cyan range"
# The cursor on the last day, its values on row 24; Left moves it a day.
row 24 | grep -q '^ 03-11-1990  price 20  low 20  high 21  amount 100$' || e2e_fail "row 24: $(row 24)"
e2e_keys Left
e2e_wait_for '^ 03-10-1990  price 20' 5 || e2e_fail "Left did not move the cursor"
# The averages: 50 days of the 70, so the 50-day one alone has values.
e2e_keys a
e2e_wait_for '50-day 16.8  200-day -$' 5 || e2e_fail "A did not show the averages"
e2e_screen | sed -n 2p | grep -q '█ 50-day  █ 200-day' || e2e_fail "no averages in the legend"
# A second file: BBB has no lines and is passed over; CCC in percent.
e2e_keys c
e2e_wait_for '"BBB.PRN" has no .PRN lines; C for the next file' 5 || e2e_fail "C on a file without lines"
e2e_keys c
e2e_wait_for 'Compared with "CCC.PRN" in percent' 5 || e2e_fail "C did not compare with CCC"
screen=$(e2e_screen)
row 2 | grep -q '█ AAA.PRN .*█ CCC.PRN' || e2e_fail "legend with a second file: $(row 2)"
row 24 | grep -q 'price 20 +100.0%  CCC.PRN 40 +0.0%' || e2e_fail "row 24 in percent: $(row 24)"
row 4 | grep -q '^     100%┤' || e2e_fail "percent axis: $(row 4)"
e2e_keys c a
e2e_wait_for '^ 03-10-1990  price 20  low 20  high 21  amount 100$' 5 || e2e_fail "C and A did not end both"

e2e_keys +
e2e_wait_for '2 days a column' 5 || e2e_fail "+ did not double the days a column"
e2e_keys n
e2e_wait_for 'BBB\.PRN  \(2 of 3\)' 5 || e2e_fail "N did not go to the next file"
e2e_wait_for '1 line skipped, not \.PRN lines \(the first is line 1\)' 5 || e2e_fail "no note on row 25"

e2e_keys Escape
e2e_wait_for 'ENDED-0 same' 10 || e2e_fail "no clean end after Esc"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen still on after Esc"
[ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "cursor still hidden after Esc"
e2e_screen | grep -q 'PFMENU: program not found' || e2e_fail "no notice about PFMENU"
[ "$(cd "$charts" && sha256sum ./*.PRN)" = "$before" ] || e2e_fail "a .PRN file was changed"
[ "$(ls "$charts" | wc -l)" = 3 ] || e2e_fail "a file was added to the export directory"

# Started with a file from the shell, q returns to the shell.
e2e_type clear
e2e_type "'$program' charts/CCC.PRN; echo \"ENDED-\$? \$( [ \"\$(stty -g)\" = \"\$modes\" ] && echo same || echo changed)\""
e2e_wait_for 'CCC\.PRN' 10 || e2e_fail "the chart of one file did not appear"
e2e_keys q
e2e_wait_for 'ENDED-0 same' 10 || e2e_fail "no clean end after q"
e2e_screen | grep -q 'PFMENU' && e2e_fail "q with a file started PFMENU"

# On a terminal too small for the chart, Esc still returns to the menu.
e2e_type clear
e2e_resize 60 20 || e2e_fail "the terminal did not become 60x20"
e2e_type "'$program'; echo \"ENDED-\$? \$( [ \"\$(stty -g)\" = \"\$modes\" ] && echo same || echo changed)\""
e2e_wait_for 'press Esc to leave it' 10 || e2e_fail "no notice on a small terminal"
e2e_keys Escape
e2e_wait_for 'ENDED-0 same' 10 || e2e_fail "no clean end after Esc on a small terminal"
e2e_screen | grep -q 'PFMENU: program not found' || e2e_fail "Esc on a small terminal did not go to PFMENU"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen still on after Esc"

# A larger terminal: the chart fills it, and a resize draws it anew.
e2e_type clear
e2e_resize 120 40 || e2e_fail "the terminal did not become 120x40"
e2e_type "'$program' charts/AAA.PRN; echo \"ENDED-\$?\""
# The typed line names AAA.PRN too: wait for the chart's own date axis.
e2e_wait_for '^         └┬' 10 || e2e_fail "the chart did not appear on 120x40"
screen=$(e2e_screen)
title=$(row 1)
[ "${#title}" -ge 119 ] && [ "${#title}" -le 120 ] &&
  echo "$title" | grep -q '^ AAA\.PRN  *01-01-1990 to 03-11-1990  1 day a column *$' ||
  e2e_fail "title not across 120 columns: $(row 1)"
row 36 | grep -q '^         └┬' || e2e_fail "date axis not on row 36: $(row 36)"
[ "$(row 36 | wc -m)" = 121 ] || e2e_fail "date axis not 120 columns: $(row 36)"
row 39 | grep -q '^ 03-11-1990  price 20' || e2e_fail "values not on row 39: $(row 39)"
row 38 | grep -q 'A avg' || e2e_fail "keys not on row 38: $(row 38)"
e2e_resize 100 30 || e2e_fail "the terminal did not become 100x30"
for _ in $(seq 50); do
  screen=$(e2e_screen)
  row 29 | grep -q '^ 03-11-1990  price 20' && break
  sleep 0.1
done
row 29 | grep -q '^ 03-11-1990  price 20' || e2e_fail "values not on row 29 after a resize to 100x30: $(row 29)"
title=$(row 1)
[ "${#title}" -ge 99 ] && [ "${#title}" -le 100 ] || e2e_fail "title not across 100 columns: $(row 1)"
[ "$(e2e_screen | sed -n 30p | wc -m)" -le 101 ] || e2e_fail "a row past column 100"
e2e_keys q
e2e_wait_for 'ENDED-0' 10 || e2e_fail "no end after q on a larger terminal"

# Straight from the history: 30 days of DDD in a HISTORY.DAT that pfdata
# made, charted without an export; q returns to the shell.
history="$E2E_DIR/history"
mkdir "$history"
{
  echo 'symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount'
  for d in $(seq 0 29); do
    echo "DDD,$(date -u -d "2025-01-01 + $d days" +%Y-%m-%d),12.5,,,13,12 3/8,1000"
  done
} >"$history/history.csv"
"$pfdata" import history "$history/HISTORY.DAT" "$history/history.csv" >/dev/null 2>&1 ||
  e2e_fail "pfdata could not make the history"
e2e_resize 80 25 || e2e_fail "the terminal did not become 80x25"
e2e_type "cd '$history' && '$program' --history DDD; echo \"HISTORY-\$?\""
e2e_wait_for 'DDD in HISTORY\.DAT' 10 || e2e_fail "the history's chart did not appear"
screen=$(e2e_screen)
row 1 | grep -q '^ DDD in HISTORY\.DAT  *01-01-2025 to 01-30-2025' ||
  e2e_fail "the history's title: $(row 1)"
row 24 | grep -q '^ 01-30-2025  price 12\.5  low 12\.375  high 13  amount 1000' ||
  e2e_fail "the history's last day: $(row 24)"
e2e_keys q
e2e_wait_for 'HISTORY-0' 10 || e2e_fail "no end after q on the history's chart"
echo "PASS"
