#!/bin/bash
# End-to-end: a new user's first week, without any DOS files. Makes an
# empty suite with pfdata init, imports three positions, enters a week of
# decimal prices with pfdata price and a year of one symbol from a quote
# file, imports both again (nothing changes), exports **ALL** with
# prnexport in tmux, and checks the numbers in the .PRN files and that
# pfchart draws them.
#
# usage: new_user_test.sh PFDATA PRNEXPORT PFCHART
set -u
pfdata=$1
prnexport=$2
pfchart=$3
source "$(dirname "$0")/tmux_helpers.sh"
e2e_start

suite="$E2E_DIR/suite"
"$pfdata" init "$suite" >/dev/null || e2e_fail "pfdata init failed"
cd "$suite" || e2e_fail "no suite directory"
grep -q "^$suite/charts"$'\r'"\$" CONFIG.DAT || e2e_fail "CONFIG.DAT does not name $suite/charts: $(cat -v CONFIG.DAT)"

cat >positions.csv <<'CSV'
symbol,kind,longText,shortText
ACME,S,Acme Corporation,100 shares
BOND7,B,Treasury 7% 2031,10 bonds
WIDGT,S,Widget Works,50 shares
CSV
summary=$("$pfdata" import positions PORT.DAT positions.csv) || e2e_fail "positions import failed"
echo "$summary" | grep -q '3 added, 0 replaced' || e2e_fail "first positions import said: $summary"

# A week of closing prices, typed as today's users type them.
day=0
for close in 12.50 12.625 "12 3/4" 13.1 185.56; do
  day=$((day + 1))
  "$pfdata" price ACME "12-0$day-2025" "$close" >/dev/null 2>&1 ||
    e2e_fail "pfdata price ACME $close failed: $("$pfdata" price ACME "12-0$day-2025" "$close" 2>&1)"
done
"$pfdata" price WIDGT 2025-12-05 7.25 7.5 7.125 12000 >/dev/null || e2e_fail "pfdata price WIDGT failed"

# A year of BOND7 from a quote file, read from standard input.
awk 'BEGIN {
  print "Date,Open,High,Low,Close,Adj Close,Volume"
  for (d = 0; d < 365; d++) {
    t = mktime("2024 12 01 12 00 00") + d * 86400
    printf "%s,%.2f,%.2f,%.2f,%.2f,%.2f,%d\n", strftime("%Y-%m-%d", t), 100 + d / 100,
           101 + d / 100, 99 + d / 100, 100.25 + d / 100, 100 + d / 100, 1000 + d
  }
}' >bond7.csv
summary=$("$pfdata" import history HISTORY.DAT - --symbol BOND7 <bond7.csv) || e2e_fail "quote import failed"
echo "$summary" | grep -q '365 added, 0 replaced' || e2e_fail "first quote import said: $summary"
before=$("$pfdata" dump HISTORY.DAT)
summary=$("$pfdata" import history HISTORY.DAT bond7.csv --symbol BOND7) || e2e_fail "second quote import failed"
echo "$summary" | grep -q '0 added, 365 replaced' || e2e_fail "second quote import said: $summary"
summary=$("$pfdata" import positions PORT.DAT positions.csv)
echo "$summary" | grep -q '0 added, 3 replaced' || e2e_fail "second positions import said: $summary"
[ "$("$pfdata" dump HISTORY.DAT)" = "$before" ] || e2e_fail "importing the same quote file again changed HISTORY.DAT"

e2e_type "cd '$suite' && '$prnexport'"
e2e_wait_for '\*\*ALL\*\*' 10 || e2e_fail "the grid did not appear"
e2e_keys Enter
e2e_wait_for '\*\*ALL\*\*' 30 || e2e_fail "the selection screen did not come back"
e2e_wait_export "$suite/charts" || e2e_fail "the export did not finish"
e2e_keys Escape

# ACME's week: the decimal prices as written, the fraction as its decimal;
# columns 11-18 and 23-30 hold the converted prices, 35-41 the price stored.
prn="$suite/charts/ACME.PRN"
[ "$(wc -l <"$prn")" -eq 5 ] || e2e_fail "ACME.PRN has not 5 lines: $(cat -v "$prn")"
expected=$'251201    12.50       12.50       12.50  
251202    12.625      12.625      12.625 
251203    12.750      12.750      12 3/4 
251204    13.1        13.1        13.1   
251205    185.56      185.56      185.56 '
actual=$(cut -c1-41 "$prn")
[ "$actual" = "$expected" ] || e2e_fail "ACME.PRN reads
$actual
and not
$expected"
grep -q '^251205    7.5         7.125       7.25   ' "$suite/charts/WIDGT.PRN" ||
  e2e_fail "WIDGT.PRN: $(cat -v "$suite/charts/WIDGT.PRN")"
[ "$(wc -l <"$suite/charts/BOND7.PRN")" -eq 365 ] || e2e_fail "BOND7.PRN has not 365 lines"
grep -q '^251130    104.64      102.64      103.89 ' "$suite/charts/BOND7.PRN" ||
  e2e_fail "BOND7.PRN's last day: $(tail -1 "$suite/charts/BOND7.PRN" | cat -v)"

# The chart of the week, as a picture.
"$pfchart" --svg "$prn" "$E2E_DIR/acme.svg" || e2e_fail "pfchart --svg failed"
if command -v xmllint >/dev/null; then
  xmllint --noout "$E2E_DIR/acme.svg" || e2e_fail "the chart is not well-formed XML"
fi
echo "PASS"
