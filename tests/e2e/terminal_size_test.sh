#!/bin/bash
# End-to-end: the programs on terminals other than an 80x25 one. In tmux
# on a demo suite: PFMENU on a 120x40 terminal is drawn in the middle with
# the rest blank, and in the middle again after a resize to 100x30; with
# PFSUITE_BRIGHT_BACKGROUND=reverse its highlighted entry (blue on bright
# white) is in reverse video. Then each full-screen program with TERM=dumb
# and TERM=nonesuch ends with status 1 and one line on stderr saying what
# to do, without taking the terminal over.
#
# usage: terminal_size_test.sh BIN_DIRECTORY
set -u
bin=$1
source "$(dirname "$0")/tmux_helpers.sh"
for program in PFMENU prnexport filescreen pfchart pfmain pfdata; do
  [ -x "$bin/$program" ] || { echo "FAIL: $bin/$program is not built"; exit 1; }
done
e2e_start
export LC_ALL=C.UTF-8

suite="$E2E_DIR/suite"
"$bin/pfdata" demo "$suite" >/dev/null 2>&1 || e2e_fail "pfdata demo failed"
e2e_type "modes=\$(stty -g); cd '$suite'; clear"
run_in_pane() {
  e2e_type "$1; echo \"ENDED-\$? \$( [ \"\$(stty -g)\" = \"\$modes\" ] && echo same || echo changed)\""
}

# Checks that on a terminal of $1 rows the menu's screen starts at row
# $2 + 1 and column $3 + 1 of the terminal, and that the rest is blank
# (the captured screen ends at its last row that is not).
check_menu_at() {
  local rows=$1 top=$2 left=$3 screen number=0 line margin
  local entry="^ {$left}.{6}  1   Export price history"
  local waited=0
  until e2e_screen | sed -n "$((top + 7))p" | grep -Eq "$entry"; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt 50 ] || e2e_fail "entry 1 is not at row $((top + 7)), column $((left + 7))"
  done
  screen=$(e2e_screen)
  while IFS= read -r line; do
    number=$((number + 1))
    if [ "$number" -le "$top" ] || [ "$number" -gt $((top + 25)) ]; then
      [ -z "${line// /}" ] || e2e_fail "row $number, outside the screen, is not blank"
    else
      margin=${line:0:left}
      [ -z "${margin// /}" ] || e2e_fail "row $number is not blank left of the screen"
      [ "${#line}" -le $((left + 80)) ] || e2e_fail "row $number is not blank right of the screen"
    fi
  done <<<"$screen"
  [ "$number" -le "$rows" ] || e2e_fail "the terminal has $number rows, not $rows"
}

e2e_resize 120 40 || e2e_fail "the terminal did not become 120x40"
run_in_pane "'$bin/PFMENU'"
e2e_wait_for '[0-9]   Leave the suite' 10 || e2e_fail "the menu did not appear"
check_menu_at 40 7 20
e2e_screen | sed -n 30p | grep -Eq '^ {20}║ Portfolio Series' || e2e_fail "notice not at (30, 23)"
# The highlighted entry keeps its colours: blue on bright white.
e2e_screen -e -S 13 -E 13 | grep -q $'\e\\[[0-9;]*107m' || e2e_fail "entry 1 not blue on bright white"

e2e_resize 100 30 || e2e_fail "the terminal did not become 100x30"
check_menu_at 30 2 10
e2e_keys End Enter
e2e_wait_for 'ENDED-0 same' 10 || e2e_fail "no clean end after leaving the menu"

# Light backgrounds in reverse video, on request.
e2e_type clear
run_in_pane "PFSUITE_BRIGHT_BACKGROUND=reverse '$bin/PFMENU'"
e2e_wait_for '[0-9]   Leave the suite' 10 || e2e_fail "the menu did not appear with reverse"
highlighted=$(e2e_screen -e -S 8 -E 8)
echo "$highlighted" | grep -Eq $'\e\\[([0-9;]*;)?7m' || e2e_fail "entry 1 not in reverse video"
echo "$highlighted" | grep -q $'\e\\[[0-9;]*107m' && e2e_fail "entry 1 still on bright white"
e2e_keys Escape
e2e_wait_for 'ENDED-0 same' 10 || e2e_fail "no clean end after Esc"

# A terminal that cannot show a full screen: status 1 and one line on
# stderr; the shell's screen stays as it was.
e2e_type "t() { TERM=\$2 \"$bin/\$1\" 2>\"$E2E_DIR/\$1-\$2\"; echo \"\$1-\$2-\$?\"; }; clear"
e2e_type "echo BEFORE"
for term in dumb nonesuch; do
  for program in PFMENU prnexport filescreen pfchart pfmain; do
    e2e_type "t $program $term"
    e2e_wait_for "^$program-$term-[0-9]+" 10 || e2e_fail "$program with TERM=$term did not end"
    e2e_screen | grep -q "^$program-$term-1\$" || e2e_fail "$program with TERM=$term: not status 1"
    said="$E2E_DIR/$program-$term"
    [ "$(wc -l <"$said")" = 1 ] || e2e_fail "$program with TERM=$term said: $(cat "$said")"
    grep -Eq "^$program: .*TERM=$term.* cannot show a full screen; run it in a terminal such as xterm, or set TERM=xterm-256color\$" "$said" ||
      e2e_fail "$program with TERM=$term said: $(cat "$said")"
  done
done
e2e_screen | grep -q '^BEFORE$' || e2e_fail "the shell's screen was cleared"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen on"
echo "PASS"
