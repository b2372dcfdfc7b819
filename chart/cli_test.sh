#!/bin/bash
# pfchart's command line without a terminal: --help, --version, a wrong
# argument, and --svg writing the chart of a small file and nothing else.
#
# usage: cli_test.sh PFCHART
set -u
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/pf-chart-cli-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$program" --version | grep -q '^pfchart ' || fail "--version"
"$program" --help | grep -q 'pfchart --svg FILE.PRN OUT.svg' || fail "--help"
for wrong in "--bogus" "a.PRN b.PRN" "--svg only.PRN" "-"; do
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

"$program" --svg "$work/charts/NONE.PRN" "$work/none.svg" 2>"$work/err"
[ $? = 1 ] || fail "a missing file did not end with status 1"
grep -q 'NONE.PRN": file not found' "$work/err" || fail "missing file: $(cat "$work/err")"
[ -e "$work/none.svg" ] && fail "a picture was written for a missing file"
mkfifo "$work/PIPE.PRN"
timeout 10 "$program" --svg "$work/PIPE.PRN" "$work/pipe.svg" 2>"$work/err"
[ $? = 1 ] && grep -q 'PIPE.PRN": not a regular file' "$work/err" || fail "a pipe: $(cat "$work/err")"
echo "PASS"
