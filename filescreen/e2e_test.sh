#!/bin/bash
# End-to-end: filescreen on a real terminal. Runs the program in tmux
# (80x25, TERM=tmux-256color) in a fresh directory holding only the built
# KVRFILES.SCR, checks the drive list, the current directory and the
# operations menu, presses Esc, and checks that the terminal is restored,
# the message line left nothing behind and the menu came up.
#
# usage: e2e_test.sh FILESCREEN DIRECTORY_WITH_KVRFILES.SCR
set -u
program=$1
images=$2
source "$(dirname "$0")/../tests/e2e/tmux_helpers.sh"
[ -f "$images/KVRFILES.SCR" ] || { echo "FAIL: $images/KVRFILES.SCR is not built"; exit 1; }
e2e_start

suite="$E2E_DIR/suite"
mkdir "$suite"
cp "$images/KVRFILES.SCR" "$suite/"
e2e_type "modes=\$(stty -g); cd '$suite'"
e2e_type "'$program'; echo \"ENDED-\$? \$( [ \"\$(stty -g)\" = \"\$modes\" ] && echo same || echo changed)\""
e2e_wait_for 'Press L, B, R or Esc' 10 || e2e_fail "the operations prompt did not appear"

screen=$(e2e_screen)
# Columns 43 on (42 characters before them): the drive list at row 17,
# the directory, at most 35 columns, at row 18.
export LC_ALL=C.UTF-8
echo "$screen" | sed -n 17p | grep -Eq '^.{42}A: B: C: D: ' || e2e_fail "drive list not at (17, 43)"
directory=$(echo "$suite" | tr / '\\' | cut -c1-35)
echo "$screen" | sed -n 18p | grep -Fq "$directory" || e2e_fail "directory $directory not shown"
echo "$screen" | sed -n 18p | grep -Eq "^.{42}[\\]" || e2e_fail "directory not at (18, 43)"
echo "$screen" | sed -n 7p | grep -q "L     List the suite's files" || e2e_fail "menu missing"
echo "$screen" | sed -n 23p | grep -q '^║ Portfolio Series' || e2e_fail "notice not at (23, 3)"
# The drive list in yellow (93) on the row's blue (44).
row17=$(e2e_screen -e -S 16 -E 16)
echo "$row17" | grep -q $'\e\\[44m' || e2e_fail "row 17 is not on blue"
echo "$row17" | grep -q $'\e\\[93mA: B: C: D:' || e2e_fail "drive list is not yellow"

# Esc hands over to the menu, PFMENU, built beside the program; Esc there
# leaves the suite and gives the shell its terminal back.
e2e_keys Escape
e2e_wait_for '4   Leave the suite' 10 || e2e_fail "the menu did not come up after Esc"
e2e_keys Escape
e2e_wait_for 'ENDED-0 same' 10 || e2e_fail "no clean end after Esc"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen still on after Esc"
[ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "cursor still hidden after Esc"
after=$(e2e_screen)
# Row 25 was blanked before the end: no prompt is left readable.
! echo "$after" | grep -q 'Press L, B, R or Esc' || e2e_fail "the prompt outlived the program"
echo "PASS"
