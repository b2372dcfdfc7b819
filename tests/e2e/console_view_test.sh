#!/bin/bash
# End-to-end: the console on a real terminal. Runs `scrtool view` on a
# screen image in tmux (80x25, TERM=tmux-256color) and checks the image,
# the notice line and their colours, key decoding, a wait that costs no
# CPU, and that the terminal is restored after Esc, SIGTERM and Ctrl-\.
#
# usage: console_view_test.sh SCRTOOL DIRECTORY_WITH_STOCK11.SCR
set -u
scrtool=$1
images=$2
source "$(dirname "$0")/tmux_helpers.sh"
e2e_start

# The shell's terminal modes before, to compare after each end.
e2e_type "modes=\$(stty -g); cd '$images'"
e2e_type "'$scrtool' view STOCK11.SCR; echo \"ENDED-\$? \$( [ \"\$(stty -g)\" = \"\$modes\" ] && echo same || echo changed)\""
e2e_wait_for 'Portfolio Series - Stock and Bond Management' 10 || e2e_fail "the image did not appear"

screen=$(e2e_screen)
echo "$screen" | grep -q 'P R I C E   H I S T O R Y   E X P O R T' || e2e_fail "title missing"
echo "$screen" | grep -q '╔═══' || e2e_fail "box drawing missing"
# The notice line replaces the image's row 23 from column 3.
echo "$screen" | sed -n 23p | grep -q '^║ Portfolio Series' || e2e_fail "notice not at (23, 3)"
[ "$(e2e_pane '#{alternate_on}')" = 1 ] || e2e_fail "not on the alternate screen"

# Colours: the notice in yellow (93) on blue (44); the grid panel on white (47).
notice=$(e2e_screen -e -S 22 -E 22)
echo "$notice" | grep -q $'\e\\[44m' || e2e_fail "notice background is not blue"
echo "$notice" | grep -q $'\e\\[93mPortfolio Series' || e2e_fail "notice is not yellow"
e2e_screen -e -S 9 -E 9 | grep -q $'\e\\[47m   ' || e2e_fail "grid panel is not white"

# An arrow key is one key: character 0 and scan code 72.
e2e_keys Up
e2e_wait_for 'Key: 0 72 *$' 5 || e2e_fail "Up was not read as 0 72"
e2e_keys F10
e2e_wait_for 'Key: 0 68 *$' 5 || e2e_fail "F10 was not read as 0 68"

# Waiting for a key costs no CPU: at most 0.2 s over 2 s of waiting.
viewer=$(e2e_child_pid scrtool)
[ -n "$viewer" ] || e2e_fail "viewer process not found"
ticks() { awk '{ print $14 + $15 }' "/proc/$viewer/stat"; }
before=$(ticks); sleep 2; after=$(ticks)
hz=$(getconf CLK_TCK)
[ $((after - before)) -le $((hz / 5)) ] || e2e_fail "waiting used $((after - before)) ticks in 2 s"

# A terminal too small gets a notice; enlarged, it gets the screen back whole.
e2e_resize 60 20 || e2e_fail "the terminal did not become 60x20"
e2e_wait_for 'Please enlarge it' 5 || e2e_fail "no notice on a small terminal"
e2e_resize 80 25 || e2e_fail "the terminal did not become 80x25"
e2e_wait_for 'Portfolio Series - Stock' 5 || e2e_fail "screen not back after enlarging"
[ "$(e2e_screen | grep -c 'P R I C E\|Key: 0 68\|╚═══')" = 3 ] || e2e_fail "screen not back whole"

# Esc ends the program and gives the shell its terminal back.
e2e_keys Escape
e2e_wait_for 'ENDED-0 same' 10 || e2e_fail "no clean end after Esc"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen still on after Esc"
[ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "cursor still hidden after Esc"
[ "$(e2e_pane '#{keypad_cursor_flag}')" = 0 ] || e2e_fail "keypad mode still on after Esc"

# SIGTERM ends it too, with the terminal restored and status 128 + 15.
e2e_type clear
e2e_type "'$scrtool' view STOCK11.SCR; echo \"ENDED-\$? \$( [ \"\$(stty -g)\" = \"\$modes\" ] && echo same || echo changed)\""
e2e_wait_for 'Portfolio Series - Stock and Bond Management' 10 || e2e_fail "the image did not appear again"
e2e_wait_for 'Esc ends the view' 5 || e2e_fail "message line missing"
viewer=$(e2e_child_pid scrtool)
kill -TERM "$viewer"
e2e_wait_for 'ENDED-143 same' 10 || e2e_fail "no clean end after SIGTERM"
# The message line stays readable after the end.
e2e_screen | grep -q '^Esc ends the view' || e2e_fail "message line not left readable"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen still on after SIGTERM"
[ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "cursor still hidden after SIGTERM"

# Ctrl-\ (Ctrl-Break on a terminal) ends it like Ctrl-C: status 130, the
# terminal restored.
e2e_type clear
e2e_type "'$scrtool' view STOCK11.SCR; echo \"ENDED-\$? \$( [ \"\$(stty -g)\" = \"\$modes\" ] && echo same || echo changed)\""
e2e_wait_for 'Esc ends the view' 10 || e2e_fail "the view did not start a third time"
e2e_keys 'C-\'
e2e_wait_for 'ENDED-130 same' 10 || e2e_fail "no clean end with 130 after Ctrl-\\"
e2e_screen | grep -q '^Ended by Ctrl-Break.' || e2e_fail "no word of the Ctrl-Break end"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen still on after Ctrl-\\"

# A terminal too small still lets a person out: the notice names the keys,
# and Ctrl-C ends the program with 130, the terminal restored.
e2e_type clear
e2e_resize 60 20 || e2e_fail "the terminal did not become 60x20"
e2e_type "'$scrtool' view STOCK11.SCR; echo \"ENDED-\$? \$( [ \"\$(stty -g)\" = \"\$modes\" ] && echo same || echo changed)\""
e2e_wait_for 'Please enlarge it' 10 || e2e_fail "no notice on a small terminal"
e2e_screen | grep -qF 'Ctrl-C or Ctrl-\ to end it.' || e2e_fail "the notice does not name the keys"
e2e_keys C-c
e2e_wait_for 'ENDED-130 same' 10 || e2e_fail "no clean end with 130 after Ctrl-C on a small terminal"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen still on after Ctrl-C"
[ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "cursor still hidden after Ctrl-C"

echo "PASS"
