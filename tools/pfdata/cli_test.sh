#!/bin/bash
# pfdata's commands for a user without DOS files, as a shell sees them: a
# new suite, positions and a quote file imported twice, a day's price, a
# delete, and what each says on standard output and error and how it ends.
#
# usage: cli_test.sh PFDATA
set -u
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/pf-pfdata-cli-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$program" init "$work/suite" 2>/dev/null || fail "init"
cd "$work/suite" || fail "no suite directory"
[ -d charts ] && [ -f CONFIG.DAT ] && [ -f PORT.DAT ] && [ -f HISTORY.DAT ] || fail "init made: $(ls)"
"$program" init . >"$work/out" 2>"$work/err" && fail "a second init succeeded"
grep -q 'CONFIG.DAT" already exists; init makes a new suite' "$work/err" || fail "init: $(cat "$work/err")"

printf 'symbol,kind,longText,shortText\nIBM,S,Big Blue,100\n' >positions.csv
for summary in '"PORT.DAT": 1 added, 0 replaced' '"PORT.DAT": 0 added, 1 replaced'; do
  "$program" import positions PORT.DAT positions.csv >"$work/out" 2>"$work/err" || fail "import: $(cat "$work/err")"
  [ "$(cat "$work/out")" = "$summary" ] || fail "import said: $(cat "$work/out")"
  [ -s "$work/err" ] && fail "import warned: $(cat "$work/err")"
done

quotes='Date,Open,High,Low,Close,Adj Close,Volume
2024-01-02,185.559998,186.860001,182.350006,185.639999,184.9,82488700
2024-01-03,184.22,185.88,183.43,184.25,183.5,58414500'
echo "$quotes" | "$program" import history HISTORY.DAT - --symbol AAPL >"$work/out" 2>"$work/err" ||
  fail "quote import: $(cat "$work/err")"
[ "$(cat "$work/out")" = '"HISTORY.DAT": 2 added, 0 replaced, 4 prices rounded to fit' ] ||
  fail "quote import said: $(cat "$work/out")"
grep -q '^pfdata: warning: "AAPL" has no position in "PORT.DAT"' "$work/err" || fail "no warning: $(cat "$work/err")"
"$program" dump HISTORY.DAT >"$work/once"
echo "$quotes" | "$program" import history HISTORY.DAT - --symbol AAPL >"$work/out" 2>/dev/null
[ "$(cat "$work/out")" = '"HISTORY.DAT": 0 added, 2 replaced, 4 prices rounded to fit' ] ||
  fail "second quote import said: $(cat "$work/out")"
"$program" dump HISTORY.DAT | cmp -s - "$work/once" || fail "the second import changed the history"

"$program" price IBM 2024-01-02 "12 3/8" 13 12 5000 >"$work/out" 2>"$work/err" || fail "price: $(cat "$work/err")"
[ -s "$work/err" ] && fail "price warned: $(cat "$work/err")"
"$program" dump HISTORY.DAT | grep -q '^IBM,01-02-2024,12 3/8,,,13,12,5000' || fail "no price stored"
"$program" price IBM abc >"$work/out" 2>"$work/err" && fail "a price of abc was taken"
grep -q 'CLOSE: "abc" is not a price' "$work/err" || fail "price abc: $(cat "$work/err")"

"$program" delete history AAPL 2024-01-03 >"$work/out" || fail "delete"
[ "$(cat "$work/out")" = '"HISTORY.DAT": 1 removed' ] || fail "delete said: $(cat "$work/out")"
"$program" delete history AAPL 2024-01-03 >"$work/out" 2>"$work/err"
[ $? = 1 ] || fail "deleting what is not there did not end with 1"
grep -q '0 removed' "$work/err" || fail "delete of nothing: $(cat "$work/err")"
"$program" delete positions IBM >/dev/null 2>&1
[ $? = 2 ] || fail "a wrong delete did not end with 2"
(cd "$work" && "$program" price IBM 1 >/dev/null 2>"$work/err") && fail "price outside a suite"
grep -q 'there is no "HISTORY.DAT" here' "$work/err" || fail "price outside a suite: $(cat "$work/err")"
[ -e "$work/HISTORY.DAT" ] && fail "price made a HISTORY.DAT outside a suite"
exit 0
