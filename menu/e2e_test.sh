#!/bin/bash
# End-to-end: the suite round its menu on a real terminal. In tmux (80x25)
# on a demo suite: PFMENU -> prnexport -> **ALL** -> Esc back to the menu
# -> filescreen -> Esc back -> pfchart -> Esc back -> leave, checking that each program replaced
# the one before in the same process and that the terminal is restored at
# the end. Then a menu with no programs beside it (not found, cannot be
# started) and a menu in a directory without the suite's files.
#
# usage: e2e_test.sh BIN_DIRECTORY   (the built programs and screen images)
set -u
bin=$1
source "$(dirname "$0")/../tests/e2e/tmux_helpers.sh"
for program in PFMENU prnexport filescreen pfchart pfdata; do
  [ -x "$bin/$program" ] || { echo "FAIL: $bin/$program is not built"; exit 1; }
done
e2e_start
export LC_ALL=C.UTF-8

suite="$E2E_DIR/suite"
"$bin/pfdata" demo "$suite" >/dev/null 2>&1 || e2e_fail "pfdata demo failed"
e2e_type "modes=\$(stty -g); cd '$suite'; clear"
# Runs a command line in the pane and then reports how it ended.
run_in_pane() {
  e2e_type "$1; echo \"ENDED-\$? \$( [ \"\$(stty -g)\" = \"\$modes\" ] && echo same || echo changed)\""
}
# Waits for the menu and checks it is the process $1 when given.
expect_menu() {
  e2e_wait_for '5   Leave the suite' 10 || e2e_fail "the menu did not appear ($2)"
  e2e_wait_for 'Choose with the arrows' 5 || e2e_fail "no prompt on row 25 ($2)"
  if [ -n "$1" ]; then
    [ "$(e2e_child_pid PFMENU)" = "$1" ] || e2e_fail "the menu is not the same process ($2)"
  fi
}
# From the menu: presses $1, waits for $2 on the program's screen, runs the
# check $3, presses Esc and expects the menu back in the same process. The
# chart program joins the round with one more call.
round_trip() {
  local key=$1 pattern=$2 check=$3 name=$4 pid
  pid=$(e2e_child_pid PFMENU)
  [ -n "$pid" ] || e2e_fail "no PFMENU process before $name"
  e2e_keys "$key"
  e2e_wait_for "$pattern" 10 || e2e_fail "$name did not appear after $key"
  [ "$(e2e_child_pid "$name")" = "$pid" ] || e2e_fail "$name did not replace the menu"
  $check
  e2e_keys Escape
  expect_menu "$pid" "after $name"
}

run_in_pane "'$bin/PFMENU'"
expect_menu "" start
screen=$(e2e_screen)
echo "$screen" | sed -n 7p | grep -Eq '^.{6}  1   Export price history +prnexport' ||
  e2e_fail "entry 1 not at (7, 7)"
echo "$screen" | sed -n 23p | grep -q '^║ Portfolio Series.*Esc leaves the suite' ||
  e2e_fail "notice not at (23, 3)"
# The highlighted first entry: blue on bright white.
e2e_screen -e -S 6 -E 6 | grep -q $'\e\\[[0-9;]*107m' || e2e_fail "entry 1 not highlighted"

export_all() {
  e2e_keys Enter
  e2e_wait_export "$suite/charts" || e2e_fail "the export did not finish"
  e2e_wait_for '\*\*ALL\*\*' 30 || e2e_fail "the selection screen did not come back"
  ls "$suite"/charts/*.PRN >/dev/null 2>&1 || e2e_fail "**ALL** wrote no .PRN file"
}
round_trip 1 '\*\*ALL\*\*' export_all prnexport
round_trip f 'Press L, B, R or Esc' true filescreen
# A chart of one exported file: its title, price labels on the axis, a
# year on the date axis and the drawn cells in the price area.
check_chart() {
  local screen
  screen=$(e2e_screen)
  echo "$screen" | sed -n 1p | grep -Eq '\.PRN  \(1 of [0-9]+\)' || e2e_fail "chart title: $(echo "$screen" | sed -n 1p)"
  echo "$screen" | sed -n 2,16p | grep -Eq '^ *[0-9.]+┤' || e2e_fail "no price labels on the axis"
  echo "$screen" | sed -n 22p | grep -Eq '(19|20)[0-9][0-9]' || e2e_fail "no year on the date axis"
  echo "$screen" | sed -n 2,16p | grep -q '[▀▄█]' || e2e_fail "no chart drawn"
}
round_trip 3 '\.PRN  \(1 of' check_chart pfchart

e2e_keys Down Down Down Down Enter
e2e_wait_for 'ENDED-0 same' 10 || e2e_fail "no clean end after leaving"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen still on after leaving"
[ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "cursor still hidden after leaving"
# Nothing any program said was left behind on the shell's screen.
# (Only the typed command line, its end and the prompt stay.)
e2e_screen | grep -Eiq 'portfolio|not found|error|place data' && e2e_fail "output left on the terminal"

# A menu with nothing beside it: prnexport is not found, and filescreen is
# a file the system cannot start; the menu stays and says so.
alone="$E2E_DIR/alone"
mkdir "$alone"
cp "$bin/PFMENU" "$alone/"
printf 'not a program\n' >"$alone/filescreen"
chmod +x "$alone/filescreen"
e2e_type "clear"
run_in_pane "PATH=/nonexistent '$alone/PFMENU'"
expect_menu "" alone
e2e_keys 1
e2e_wait_for 'prnexport: program not found, neither next to PFMENU nor on PATH' 5 ||
  e2e_fail "no message about the missing prnexport"
e2e_keys 2
e2e_wait_for 'filescreen: program cannot be started: Exec format error' 10 ||
  e2e_fail "no message about filescreen that cannot be started"
e2e_screen | grep -q '5   Leave the suite' || e2e_fail "the menu is gone"
e2e_keys Escape
e2e_wait_for 'ENDED-0 same' 10 || e2e_fail "no clean end after Esc"

# Outside a suite: the missing files are named, and the export does not
# start.
empty="$E2E_DIR/empty"
mkdir "$empty"
e2e_type "cd '$empty'; clear"
run_in_pane "'$bin/PFMENU'"
e2e_wait_for 'Missing here: CONFIG.DAT, PORT.DAT, HISTORY.DAT, PFMENU.SCR' 10 ||
  e2e_fail "the missing files are not named"
e2e_keys e
e2e_wait_for 'Missing here for prnexport: CONFIG.DAT, PORT.DAT, HISTORY.DAT, STOCK11.SCR' 5 ||
  e2e_fail "the export started or did not say why not"
e2e_keys Escape
e2e_wait_for 'ENDED-0 same' 10 || e2e_fail "no clean end after Esc outside a suite"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen still on"
echo "PASS"
