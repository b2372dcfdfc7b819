#!/bin/bash
# pfchart's command line without a terminal: --help, --version, a wrong
# argument, --svg writing the chart of a small file and nothing else, and
# --history, which charts the same records from HISTORY.DAT (made by pfdata).
#
# usage: cli_test.sh PFCHART PFDATA
set -u
program=$1
pfdata=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/pf-chart-cli-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$program" --version | grep -q '^pfchart ' || fail "--version"
"$program" --help | grep -q 'pfchart --svg FILE.PRN OUT.svg' || fail "--help"
for wrong in "--bogus" "a.PRN b.PRN" "--svg only.PRN" "-" "--size 800x400 a.PRN" "--from" \
  "a.PRN --averages" "--history" "--svg --history IBM" "--history IBM MSFT"; do
  # shellcheck disable=SC2086
  "$program" $wrong >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 2 ] || fail "'$wrong' ended with $status, not 2"
  [ "$(wc -l <"$work/err")" = 1 ] && grep -q '^usage: pfchart' "$work/err" || fail "'$wrong': $(cat "$work/err")"
  [ -s "$work/out" ] && fail "'$wrong' wrote to standard output"
done

mkdir "$work/charts"
line() { printf '%-10s%-12s%-12s%-13s%-8s     \r\n' "$1" "$2" "$3" "$4" "$5"; }
{
  line 891229 "12.375" "12.5" "12 3/8" " 1500"
  line 900102 "12.5" "13" "12 3/4" " 2000"
  line 900103 "" "13.25" "13" " 900"
  echo "not a line"
} >"$work/charts/IBM.PRN"
cp "$work/charts/IBM.PRN" "$work/before"
(cd "$work/charts" && umask 022 && "$program" --svg IBM.PRN ../ibm.svg) 2>"$work/err" || fail "--svg: $(cat "$work/err")"
grep -q 'IBM.PRN": 1 line skipped, not .PRN lines (the first is line 4)' "$work/err" || fail "no note of the skipped line: $(cat "$work/err")"
head -1 "$work/ibm.svg" | grep -q '^<?xml' || fail "not an SVG picture"
grep -q '<polyline' "$work/ibm.svg" || fail "no line in the picture"
grep -q '>IBM.PRN   12-29-1989 to' "$work/ibm.svg" || fail "no title in the picture"
tail -1 "$work/ibm.svg" | grep -q '^</svg>$' || fail "the picture is not complete"
[ "$(umask 022; stat -c %a "$work/ibm.svg")" = 644 ] || fail "the picture is not readable by others"
cmp -s "$work/charts/IBM.PRN" "$work/before" || fail "the .PRN file was changed"
[ "$(ls "$work/charts")" = IBM.PRN ] || fail "files left in the directory: $(ls "$work/charts")"
[ "$(ls "$work" | sort | tr '\n' ' ')" = "before charts err ibm.svg out " ] || fail "stray files: $(ls "$work")"

# A second file and the averages: valid XML, with the legend naming each.
{
  for d in $(seq 0 259); do
    line "$(date -u -d "1990-01-01 + $d days" +%y%m%d)" "$((20 + d % 7))" "$((21 + d % 7))" "$((20 + d % 5))" "12696200"
  done
} >"$work/A.PRN"
sed 's/^\(.\{34\}\)2/\14/' "$work/A.PRN" >"$work/B.PRN"
"$program" --svg "$work/A.PRN" "$work/ab.svg" --averages --compare "$work/B.PRN" --size 1000x500 \
  --from 1990-02-01 --to 09-10-1990 --log 2>"$work/err" || fail "--svg with a second file: $(cat "$work/err")"
if command -v xmllint >/dev/null; then
  xmllint --noout "$work/ab.svg" || fail "the picture with a second file is not valid XML"
fi
legend=$(sed -n '/<g id="legend">/,/<\/g>/p' "$work/ab.svg")
for entry in range A.PRN 50-day 200-day B.PRN amount "log, % from 02-03-1990"; do
  echo "$legend" | grep -q ">$entry<" || fail "the legend lacks $entry"
done
grep -q 'width="1000.00" height="500.00"' "$work/ab.svg" || fail "--size not taken"
grep -q '>A.PRN   02-01-1990 to 09-10-1990' "$work/ab.svg" || fail "--from and --to not taken"
grep -Eq '>[0-9.]+M<' "$work/ab.svg" || fail "the amount axis not in readable units"
[ "$(grep -c '<polyline' "$work/ab.svg")" -ge 4 ] || fail "not four lines in the picture"
rm "$work/ab.svg"

# Bounds and dates that are not dates: a line saying why, the usage, status 2.
for wrong in "--size 399x240" "--size 800x4001" "--size 800" "--from 02-30-1990" \
  "--from 1990-03-01 --to 1990-02-01"; do
  # shellcheck disable=SC2086
  "$program" --svg "$work/A.PRN" "$work/x.svg" $wrong 2>"$work/err"
  [ $? = 2 ] || fail "'$wrong' did not end with status 2"
  grep -q '^usage: pfchart' "$work/err" && [ "$(wc -l <"$work/err")" = 2 ] || fail "'$wrong': $(cat "$work/err")"
  [ -e "$work/x.svg" ] && fail "a picture was written for '$wrong'"
done
grep -q 'from 400x240 to 8000x4000' <("$program" --svg a b --size 1x1 2>&1) || fail "the bounds of --size are not said"
rm "$work/A.PRN" "$work/B.PRN"

"$program" --svg "$work/charts/NONE.PRN" "$work/none.svg" 2>"$work/err"
[ $? = 1 ] || fail "a missing file did not end with status 1"
grep -q 'NONE.PRN": file not found' "$work/err" || fail "missing file: $(cat "$work/err")"
[ -e "$work/none.svg" ] && fail "a picture was written for a missing file"
mkfifo "$work/PIPE.PRN"
timeout 10 "$program" --svg "$work/PIPE.PRN" "$work/pipe.svg" 2>"$work/err"
[ $? = 1 ] && grep -q 'PIPE.PRN": not a regular file' "$work/err" || fail "a pipe: $(cat "$work/err")"
# The same prices as records of HISTORY.DAT give the same picture.
mkdir "$work/suite"
printf '%s\n' "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount" \
  "IBM,12-29-1989,12 3/8,,,12 3/8,12.5,1500" "IBM,01-02-1990,12 3/4,,,12 1/2,13,2000" \
  "IBMX,01-02-1990,1,,,1,1,1" >"$work/history.csv"
(cd "$work/suite" && "$pfdata" import history HISTORY.DAT ../history.csv >/dev/null 2>&1) || fail "pfdata import"
head -2 "$work/charts/IBM.PRN" >"$work/two.PRN"
"$program" --svg "$work/two.PRN" "$work/two.svg" 2>"$work/err" || fail "--svg two lines: $(cat "$work/err")"
(cd "$work/suite" && "$program" --svg --history IBM ../history.svg) 2>"$work/err" ||
  fail "--svg --history: $(cat "$work/err")"
[ -s "$work/err" ] && fail "--svg --history said: $(cat "$work/err")"
grep -q '>IBM in HISTORY.DAT ' "$work/history.svg" || fail "no title in the history's picture"
same_but_title() { sed 's/two\.PRN/NAME/' "$work/two.svg" | cmp -s - <(sed 's/IBM in HISTORY\.DAT/NAME/' "$work/history.svg"); }
same_but_title || fail "the history's picture differs from its .PRN file's"

# What cannot be charted from the history: one line, status 1, no picture.
expect_history_error() {  # DIRECTORY MESSAGE ARGUMENTS...
  local directory=$1 message=$2
  shift 2
  (cd "$directory" && "$program" "$@") >"$work/out" 2>"$work/err"
  [ $? = 1 ] || fail "'$*' in $directory did not end with status 1"
  [ "$(cat "$work/err")" = "pfchart: $message" ] || fail "'$*': $(cat "$work/err")"
  [ -e "$work/none.svg" ] && fail "'$*' wrote a picture"
  [ -s "$work/out" ] && fail "'$*' wrote to standard output"
}
expect_history_error "$work/suite" 'no history for "MSFT" in HISTORY.DAT' --svg --history MSFT ../none.svg
expect_history_error "$work/suite" 'no history for "MSFT" in HISTORY.DAT' --history MSFT
expect_history_error "$work/charts" 'HISTORY.DAT: not found' --svg --history IBM ../none.svg
expect_history_error "$work/charts" 'HISTORY.DAT: not found' --history IBM
expect_history_error "$work/suite" '"IBMCORPX": not a symbol (1 to 7 characters)' --history IBMCORPX
echo "PASS"
