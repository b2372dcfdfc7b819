#!/bin/bash
# End-to-end: filescreen on a real terminal. Runs the program in tmux
# (80x25, TERM=tmux-256color) in a fresh directory holding only the built
# KVRFILES.SCR, checks the drive list, the current directory and the
# operations menu, ends it with Ctrl-C at a not-ready prompt, then runs it
# again and presses Esc, and checks that the terminal is restored, the
# message line left nothing behind and the menu came up. Then, on a demo
# suite made by pfdata (beside the program) with a backup on A:, a restore
# while an import adds to HISTORY.DAT waits for the import and is not
# undone by it, and a restore killed between two renames (held there by
# strace, where it may trace) is finished by the next program to start.
#
# usage: e2e_test.sh FILESCREEN DIRECTORY_WITH_KVRFILES.SCR_AND_PFDATA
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
e2e_wait_for '[0-9]   Leave the suite' 10 || e2e_fail "the menu did not come up after Esc"
e2e_keys Escape
e2e_wait_for 'ENDED-0 same' 10 || e2e_fail "no clean end after Esc"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen still on after Esc"
[ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "cursor still hidden after Esc"
after=$(e2e_screen)
# Row 25 was blanked before the end: no prompt is left readable.
! echo "$after" | grep -q 'Press L, B, R or Esc' || e2e_fail "the prompt outlived the program"

# A demo suite with a backup of it on A:, then the suite changed.
data="$E2E_DIR/data"
floppy="$E2E_DIR/floppy"
"$images/pfdata" demo "$data" >/dev/null || e2e_fail "pfdata demo failed"
mkdir "$floppy"
cp "$data/CONFIG.DAT" "$data/PORT.DAT" "$data/HISTORY.DAT" "$floppy/"
printf 'mount A %s\n' "$floppy" >"$E2E_DIR/drives"
python3 -c "
print('symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount')
for i in range(2000):
    print('S%05d,%02d-%02d-%d,1,,,2,3,4' % (i % 200, 1 + i % 12, 1 + i % 28, 1950 + i // 200))
" >"$E2E_DIR/prices.csv"
same_as_backup() {
  for name in CONFIG.DAT PORT.DAT HISTORY.DAT; do
    cmp -s "$data/$name" "$floppy/$name" || return 1
  done
}
# Starts filescreen (after the command $2, when given) and goes as far
# as the restore's question.
run_filescreen() {
  e2e_type clear
  e2e_type "cd '$data'; PFSUITE_DRIVES='$E2E_DIR/drives' ${2:-} '$program'; echo \"ENDED-\$?\""
  e2e_wait_for 'Press L, B, R or Esc' 10 || e2e_fail "the operations prompt did not appear ($1)"
  e2e_keys R
  e2e_wait_for 'Restore data files from: A:' 5 || e2e_fail "no restore prompt ($1)"
  e2e_keys Enter
  e2e_wait_for 'here with the backup\? \(Y/N\)' 10 || e2e_fail "no restore question ($1)"
}

# A restore asked for while an import adds to HISTORY.DAT waits for it,
# then puts the backup in place: the import's rename does not undo it.
run_filescreen "during an import"
# The import reads its CSV from a FIFO that this script feeds, so it holds
# the suite directory's lock for exactly as long as the script wants,
# however fast or slow this machine is.
mkfifo "$E2E_DIR/feed"
"$images/pfdata" import history "$data/HISTORY.DAT" "$E2E_DIR/feed" &
importer=$!
exec 3>"$E2E_DIR/feed"
head -n 1000 "$E2E_DIR/prices.csv" >&3
import_holds_lock() { ! flock -n "$data" true; }
for _ in $(seq 200); do import_holds_lock && break; sleep 0.05; done
import_holds_lock || e2e_fail "the import did not start"
e2e_keys Y
e2e_wait_for 'Waiting for another program to finish with the data files' 10 ||
  e2e_fail "the restore did not wait for the import"
tail -n +1001 "$E2E_DIR/prices.csv" >&3
exec 3>&-
wait "$importer" || e2e_fail "the import failed"
e2e_wait_for '3 data files restored from A:\\ and verified' 30 || e2e_fail "the restore did not finish"
same_as_backup || e2e_fail "the import undid the restore"
e2e_keys Space Escape
e2e_wait_for '[0-9]   Leave the suite' 10 || e2e_fail "no menu after the restore"
e2e_keys Escape
e2e_wait_for 'ENDED-0' 10 || e2e_fail "no clean end after the restore"

# A restore killed between its renames (strace holds it after the
# second: the record's, then CONFIG.DAT's) leaves a mix; the next program
# to start, the menu here, finishes it and says so.
"$images/pfdata" import history "$data/HISTORY.DAT" "$E2E_DIR/prices.csv" || e2e_fail "import failed"
# CONFIG.DAT too differs from the backup's, so that its rename can be seen.
printf 'PORTFOLIO SUITE\r\nCHANGED\r\n1.0\r\nC\r\n\\\r\n' >"$data/CONFIG.DAT"
if strace -o /dev/null -e trace=rename -e inject=rename:delay_exit=100000:when=1 true 2>/dev/null; then
  run_filescreen "killed" "strace -o /dev/null -e trace=rename -e inject=rename:delay_exit=20000000:when=2"
  e2e_keys Y
  for _ in $(seq 200); do
    [ -f "$data/RESTORE.SET" ] && cmp -s "$data/CONFIG.DAT" "$floppy/CONFIG.DAT" && break
    sleep 0.05
  done
  tracer=$(e2e_child_pid strace)
  pid=$(pgrep -P "${tracer:-0}" -x filescreen)
  [ -n "$pid" ] || e2e_fail "filescreen process not found"
  kill -KILL "$pid"
  # strace may linger over the delay it injected; it has done its part.
  sleep 0.5
  kill -KILL "$tracer" 2>/dev/null
  e2e_wait_for 'ENDED-' 10 || e2e_fail "the killed run did not end"
  [ -f "$data/RESTORE.SET" ] || e2e_fail "the killed restore left no record"
  cmp -s "$data/HISTORY.DAT" "$floppy/HISTORY.DAT" && e2e_fail "the kill came after the last rename"
  # The killed program left the terminal as it was using it.
  e2e_type "stty sane; tput rmcup; clear; echo READY"
  e2e_wait_for '^READY' 10 || e2e_fail "the shell did not come back after the kill"
  e2e_type "cd '$data'; '$images/PFMENU'; echo \"ENDED-\$?\""
  e2e_wait_for '[0-9]   Leave the suite' 10 || e2e_fail "the menu did not start after the kill"
  same_as_backup || e2e_fail "the menu's start did not finish the restore"
  e2e_keys Escape
  e2e_wait_for 'ENDED-0' 10 || e2e_fail "no clean end of the menu"
  e2e_screen | grep -q 'PFMENU: finished an interrupted restore: CONFIG.DAT, PORT.DAT, HISTORY.DAT' ||
    e2e_fail "the menu did not say it finished the restore"
  ls "$data" | grep -qE '[.][$][$][$]$|RESTORE.SET' && e2e_fail "left behind: $(ls "$data")"
else
  echo "note: strace cannot trace here; the killed restore is left to the unit tests"
fi
echo "PASS"
