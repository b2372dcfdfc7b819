#!/bin/bash
# End-to-end: pfmain on a real terminal. In tmux (80x25), in an empty
# directory: the suite set up from nothing (CONFIG.DAT, its charts
# directory, the empty record files and the screen images), three
# positions added, a day of decimal prices entered in the grid (a price
# that cannot be read refused on the way), one history record changed and
# one deleted; then Esc to PFMENU and out, and the files read back with
# `pfdata dump`.
#
# usage: e2e_test.sh BIN_DIRECTORY   (the built programs and screen images)
set -u
bin=$1
source "$(dirname "$0")/../tests/e2e/tmux_helpers.sh"
for program in pfmain PFMENU pfdata; do
  [ -x "$bin/$program" ] || { echo "FAIL: $bin/$program is not built"; exit 1; }
done
e2e_start
export LC_ALL=C.UTF-8

suite="$E2E_DIR/suite"
mkdir "$suite"
e2e_type "modes=\$(stty -g); cd '$suite'; clear"
e2e_type "'$bin/pfmain'; echo \"ENDED-\$? \$( [ \"\$(stty -g)\" = \"\$modes\" ] && echo same || echo changed)\""
e2e_wait_for 'Missing here' 10 || e2e_fail "pfmain did not start, or did not say what is missing"
# Waits for $1 on row 25 (the last line of the screen).
expect_message() {
  local waited=0
  until e2e_screen | tail -1 | grep -Eq -- "$1"; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt 100 ] || e2e_fail "row 25 does not say: $1"
  done
}

# The suite from nothing.
e2e_keys 1
e2e_wait_for 'On this machine: .*/suite/charts' 5 || e2e_fail "no export directory offered"
e2e_keys F5
expect_message 'all here'
e2e_keys F2
expect_message 'does not exist. Make it\? \(Y/N\)'
e2e_keys y
expect_message 'CONFIG.DAT saved'
e2e_keys Escape

# Three positions.
e2e_keys 2
e2e_wait_for 'No positions yet' 5 || e2e_fail "the positions did not show"
add_position() {
  e2e_keys a
  e2e_wait_for 'Add a position' 5 || e2e_fail "no form for $1"
  e2e_keys -l "$1"
  e2e_keys Tab
  e2e_keys -l "$2"
  e2e_keys Tab
  e2e_keys -l "$3"
  e2e_keys F2
  expect_message "$1 added"
}
add_position IBM S 'Intl Business Machines'
add_position MSFT S Microsoft
add_position T10Y B 'Treasury 10 years'
e2e_wait_for 'Page 1 of 1   3 positions' 5 || e2e_fail "the list does not hold three positions"
e2e_screen | grep -q 'B to Y are listed for export' || e2e_fail "the kinds are not explained"
e2e_keys Escape

# A day of decimal prices: T10Y, IBM, MSFT in the grid (bonds first).
e2e_keys 3
e2e_wait_for 'Prices of a day' 5 || e2e_fail "the grid did not show"
e2e_keys Up
e2e_keys -l 01-02-2026
e2e_keys Enter
e2e_keys -l abc
expect_message 'T10Y close: abc: not a price'
e2e_keys BSpace BSpace BSpace
e2e_keys -l 99.5
e2e_keys Tab Tab
e2e_keys -l 100
e2e_keys Tab
e2e_keys -l 99.25
e2e_keys Tab Tab
e2e_keys -l 142.25
e2e_keys Tab Tab
e2e_keys -l 143.5
e2e_keys Tab
e2e_keys -l 141
e2e_keys Tab
e2e_keys -l 12000
e2e_keys Tab
e2e_keys -l 415.5
e2e_keys Tab Tab
e2e_keys -l 416
e2e_keys Tab
e2e_keys -l 410.75
e2e_keys F2
expect_message 'Saved 01-02-2026: 3 added, 0 replaced'
e2e_keys Escape

# IBM's record changed, MSFT's deleted.
e2e_keys 4
e2e_wait_for 'History of a symbol' 5 || e2e_fail "the history did not show"
e2e_keys -l IBM
e2e_keys Enter
e2e_wait_for '01-02-2026  142.25' 5 || e2e_fail "IBM's day is not listed"
e2e_keys c
e2e_keys -l 142.75
e2e_keys F2
expect_message 'IBM 01-02-2026 saved'
e2e_keys s
e2e_keys -l MSFT
e2e_keys Enter
e2e_wait_for '01-02-2026  415.5' 5 || e2e_fail "MSFT's day is not listed"
e2e_keys d
expect_message "Delete MSFT's record of 01-02-2026"
e2e_keys y
expect_message 'MSFT 01-02-2026 deleted'

# Esc, Esc: back to the menu, which pfmain started in its place; then out.
e2e_keys Escape Escape
e2e_wait_for '5   Leave the suite' 10 || e2e_fail "Esc did not start PFMENU"
e2e_keys Escape
e2e_wait_for 'ENDED-0 same' 10 || e2e_fail "no clean end"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen still on"

# The files as pfdata reads them.
history=$("$bin/pfdata" dump "$suite/HISTORY.DAT" 2>&1 | tr -d '\r')
expected_history='symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount
IBM,01-02-2026,142.75,,,143.5,141,12000
T10Y,01-02-2026,99.5,,,100,99.25,'
[ "$history" = "$expected_history" ] || e2e_fail "HISTORY.DAT holds:
$history"
positions=$("$bin/pfdata" dump "$suite/PORT.DAT" 2>&1 | tr -d '\r')
expected_positions='symbol,kind,longText,shortText
T10Y,B,Treasury 10 years,
IBM,S,Intl Business Machines,
MSFT,S,Microsoft,'
[ "$positions" = "$expected_positions" ] || e2e_fail "PORT.DAT holds:
$positions"
[ "$(sed -n 5p "$suite/CONFIG.DAT" | tr -d '\r')" = "$suite/charts" ] ||
  e2e_fail "CONFIG.DAT's export directory: $(cat -A "$suite/CONFIG.DAT")"
[ -d "$suite/charts" ] || e2e_fail "the charts directory was not made"
for image in STOCK11.SCR KVRFILES.SCR PFMENU.SCR PFMAIN.SCR; do
  cmp -s "$suite/$image" "$bin/$image" || e2e_fail "$image was not copied into the suite"
done
echo "PASS"
