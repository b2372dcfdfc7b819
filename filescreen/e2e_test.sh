#!/bin/bash
# End-to-end: filescreen on a real terminal. Runs the program in tmux
# (80x25, TERM=tmux-256color) in a fresh directory holding only the built
# KVRFILES.SCR, checks the drive list, the current directory and the
# operations menu, ends it with Ctrl-C at a not-ready prompt, then runs it
# again and presses Esc, and checks that the terminal is restored, the
# message line left nothing behind and the menu came up.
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

# Ctrl-C at the not-ready prompt (a restore from A:, which is not mounted)
# ends the program with status 130 and the terminal restored, and the
# wait for the key took no processor time.
e2e_keys R
e2e_wait_for 'Restore data files from: A:' 5 || e2e_fail "no restore prompt"
e2e_keys Enter
e2e_wait_for 'Place data disk in drive' 5 || e2e_fail "no not-ready prompt"
pid=$(e2e_child_pid filescreen)
[ -n "$pid" ] || e2e_fail "filescreen process not found"
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks); sleep 2; after=$(ticks)
[ $((after - before)) -le $(($(getconf CLK_TCK) / 5)) ] || e2e_fail "the prompt used $((after - before)) ticks in 2 s"
e2e_keys C-c
e2e_wait_for 'ENDED-130 same' 10 || e2e_fail "Ctrl-C did not end the program with 130"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen still on after Ctrl-C"
[ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "cursor still hidden after Ctrl-C"
e2e_screen | grep -q '^Ended by Ctrl-C.' || e2e_fail "no word of the Ctrl-C end"
[ "$(ls "$suite")" = KVRFILES.SCR ] || e2e_fail "the program left files behind: $(ls "$suite")"

# Esc hands over to the menu, PFMENU, built beside the program; Esc there
# leaves the suite and gives the shell its terminal back.
e2e_type clear
e2e_type "'$program'; echo \"ENDED-\$? \$( [ \"\$(stty -g)\" = \"\$modes\" ] && echo same || echo changed)\""
e2e_wait_for 'Press L, B, R or Esc' 10 || e2e_fail "the operations prompt did not appear again"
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
