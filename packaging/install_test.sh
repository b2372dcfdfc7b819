#!/bin/bash
# Installs the built tree into a temporary prefix (cmake --install) and
# unpacks the Debian package built from it (cpack -G DEB), and in each
# checks that every program, screen image and man page is there, that the
# installed programs answer --help and --version and refuse other
# arguments, that `pfdata demo` makes a suite with the installed screen
# images, and that the README, the documents, the copyright and the
# changelog are in share/doc/pfsuite. The package's declared dependencies
# are checked too, and lintian (when it is there) must find no error, no
# warning and nothing against its hardening or stripping.
#
# usage: install_test.sh BUILD_DIRECTORY [FORTIFIED]
# FORTIFIED is ON for a build made with _FORTIFY_SOURCE (an optimised build
# without sanitizers); only then must lintian find the fortified calls.
set -u
build=$(cd "$1" && pwd)
fortified=${2:-ON}
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/pf-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Runs a command with a time limit, so that a hang is named (status 124).
run() { timeout 60 "$@" </dev/null; }

programs=(prnexport filescreen PFMENU pfmain pfdata scrtool)
[ -x "$build/bin/pfchart" ] && programs+=(pfchart)
screen_programs=(prnexport filescreen PFMENU pfmain)
images=(STOCK11.SCR KVRFILES.SCR PFMENU.SCR PFMAIN.SCR)
pages=(prnexport.1 filescreen.1 PFMENU.1 pfmain.1 pfdata.1 scrtool.1 pfchart.1 pfsuite.7)
# The sections a page of each man section must have.
program_sections=(NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT "EXIT STATUS" EXAMPLES)
overview_sections=(NAME DESCRIPTION FILES "SEE ALSO")

# Checks an installed tree: $1 the prefix, $2 what it came from.
check_prefix() {
  local prefix=$1 what=$2 program image page out status
  for program in "${programs[@]}"; do
    [ -x "$prefix/bin/$program" ] || { fail "$what: bin/$program missing"; continue; }
    out=$(run "$prefix/bin/$program" --version 2>&1)
    status=$?
    [ $status -eq 0 ] && echo "$out" | grep -Eq "^$program .*[0-9]+\.[0-9]+" ||
      fail "$what: $program --version gave status $status: $out"
    run "$prefix/bin/$program" --help >"$work/help" 2>&1 && [ -s "$work/help" ] ||
      fail "$what: $program --help failed"
  done
  for program in "${screen_programs[@]}"; do
    run "$prefix/bin/$program" --bogus >"$work/out" 2>"$work/err"
    status=$?
    [ $status -eq 2 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
      grep -q "usage: $program" "$work/err" ||
      fail "$what: $program --bogus gave status $status and: $(cat "$work/err")"
  done
  for image in "${images[@]}"; do
    cmp -s "$prefix/share/pfsuite/$image" "$build/bin/$image" ||
      fail "$what: share/pfsuite/$image missing or not the built one"
  done
  for page in "${pages[@]}"; do
    local file="$prefix/share/man/man${page##*.}/$page.gz" sections=("${program_sections[@]}")
    [ "${page##*.}" = 1 ] || sections=("${overview_sections[@]}")
    [ -f "$file" ] || { fail "$what: man page $page.gz missing"; continue; }
    for section in "${sections[@]}"; do
      zcat "$file" | grep -q "^\.SH \"\?$section" || fail "$what: $page has no $section section"
    done
    if command -v man >/dev/null; then
      warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 run man --warnings -l "$file" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "$what: $page: $warnings"
    fi
  done
  local docs=$prefix/share/doc/pfsuite
  for doc in "$source"/README.md "$source"/doc/*.md "$source"/packaging/copyright; do
    cmp -s "$doc" "$docs/${doc##*/}" || fail "$what: share/doc/pfsuite/${doc##*/} missing or not the source's"
  done
  zcat "$docs/changelog.gz" 2>/dev/null | cmp -s - "$source/packaging/changelog" ||
    fail "$what: share/doc/pfsuite/changelog.gz missing or not the source's changelog"
  # A demo suite from the installed programs gets the installed images.
  run "$prefix/bin/pfdata" demo "$work/suite-$what" >"$work/out" 2>&1 || fail "$what: pfdata demo failed"
  [ -s "$work/out" ] && fail "$what: pfdata demo said: $(cat "$work/out")"
  for image in "${images[@]}"; do
    cmp -s "$work/suite-$what/$image" "$build/bin/$image" || fail "$what: demo suite lacks $image"
  done
  for data in CONFIG.DAT PORT.DAT HISTORY.DAT; do
    [ -s "$work/suite-$what/$data" ] || fail "$what: demo suite lacks $data"
  done
}

# 1. cmake --install into a prefix.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
check_prefix "$work/prefix" prefix

# 2. The Debian package, unpacked.
if ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: dpkg-deb missing, the package is not tried"
else
  (cd "$work" && cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" \
    >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
  deb=$(ls "$work"/package/*.deb 2>/dev/null | head -1)
  if [ -z "$deb" ]; then
    fail "no .deb made"
  else
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libncursesw6 libsqlite3 libstdc++6 libc6; do
      echo "$depends" | grep -q "$library" || fail "the package does not depend on $library: $depends"
    done
    if ! command -v lintian >/dev/null; then
      echo "SKIP: lintian missing, the package is not checked by it"
    else
      # Errors and warnings, and the notes on hardening and stripping.
      lintian --display-info --fail-on none "$deb" >"$work/lintian" 2>"$work/lintian.err" ||
        fail "lintian failed: $(cat "$work/lintian.err")"
      notes='hardening-|binary-has-unneeded-section'
      # A sanitizer or debug build is not fortified on purpose.
      [ "$fortified" = ON ] || notes='hardening-no-(bindnow|relro)|binary-has-unneeded-section'
      grep -E "^[EW]: |^I: [^ ]+ ($notes)" "$work/lintian" >"$work/tags" &&
        fail "lintian says:"$'\n'"$(cat "$work/tags")"
    fi
    dpkg-deb -x "$deb" "$work/unpacked"
    check_prefix "$work/unpacked/usr" package
  fi
fi

[ $failures -eq 0 ] && echo "PASS" || { echo "$failures failure(s)"; exit 1; }
