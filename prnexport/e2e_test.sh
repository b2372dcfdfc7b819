#!/bin/bash
# End-to-end: prnexport on a real terminal. Makes the demo suite with
# pfdata, runs the program in tmux (80x25) in it, checks the grid, presses
# Enter on **ALL**, checks the .PRN files, presses Esc, and checks that
# the menu comes up and the terminal is restored.
#
# usage: e2e_test.sh PRNEXPORT PFDATA
set -u
program=$1
pfdata=$2
source "$(dirname "$0")/../tests/e2e/tmux_helpers.sh"
e2e_start

suite="$E2E_DIR/suite"
"$pfdata" demo "$suite" >/dev/null 2>&1 || e2e_fail "pfdata demo failed"
[ -f "$suite/STOCK11.SCR" ] || e2e_fail "the demo suite has no STOCK11.SCR"
charts="$suite/charts"
e2e_type "modes=\$(stty -g); cd '$suite'"
e2e_type "'$program'; echo \"ENDED-\$? \$( [ \"\$(stty -g)\" = \"\$modes\" ] && echo same || echo changed)\""
e2e_wait_for '\*\*ALL\*\*' 10 || e2e_fail "the grid did not appear"

export LC_ALL=C.UTF-8
screen=$(e2e_screen)
# Row 10 from column 11: **ALL**, then every fourth symbol of the list.
echo "$screen" | sed -n 10p | grep -Eq '^.{10}\*\*ALL\*\*' || e2e_fail "**ALL** not at (10, 11)"
first=$("$pfdata" dump "$suite/PORT.DAT" | awk -F, 'NR > 1 && $2 >= "B" && $2 < "Z" { print $1; exit }')
echo "$screen" | sed -n 12p | grep -Eq "^.{10}$first" || e2e_fail "first symbol $first not at (12, 11)"
# The highlight: bright white on blue.
e2e_screen -e -S 9 -E 9 | grep -q $'\e\\[[0-9;]*44m[^\e]*\\*\\*ALL' || e2e_fail "**ALL** not highlighted"

e2e_keys Enter
e2e_wait_for '\*\*ALL\*\*' 30 || e2e_fail "the selection screen did not come back"
e2e_wait_export "$charts" || e2e_fail "the export did not finish"
listed=$("$pfdata" dump "$suite/PORT.DAT" | awk -F, 'NR > 1 && $2 >= "B" && $2 < "Z"' | wc -l)
files=$(ls "$charts"/*.PRN 2>/dev/null | wc -l)
[ "$files" -gt 0 ] && [ "$files" -le "$listed" ] || e2e_fail "$files .PRN files for $listed symbols"
prn="$charts/$first.PRN"
[ -s "$prn" ] || e2e_fail "$prn missing or empty"
# Every line: 60 characters and CR LF; the date as yymmdd.
awk '{ if (length($0) != 61 || substr($0, 61) != "\r") bad = 1 } END { exit bad }' "$prn" ||
  e2e_fail "a line of $prn is not 60 characters and CR LF"
head -1 "$prn" | grep -Eq '^[0-9]{6}    ' || e2e_fail "$prn does not begin with yymmdd"
records=$("$pfdata" dump "$suite/HISTORY.DAT" | awk -F, -v s="$first" '$1 == s' | wc -l)
[ "$(wc -l <"$prn")" -eq "$records" ] || e2e_fail "$prn has not $records lines"

# Esc hands over to the menu, PFMENU, built beside the program; Esc there
# leaves the suite.
e2e_keys Escape
e2e_wait_for '[0-9]   Leave the suite' 10 || e2e_fail "the menu did not come up after Esc"
e2e_keys Escape
e2e_wait_for 'ENDED-0 same' 10 || e2e_fail "no clean end after Esc"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen still on after Esc"
[ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "cursor still hidden after Esc"
echo "PASS"
