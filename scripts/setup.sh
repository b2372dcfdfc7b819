#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, when one
# is missing. Quiet and quick when everything is there.
set -euo pipefail

# dpkg-dev gives dpkg-shlibdeps, which the Debian package reads its
# dependencies with, and lintian checks it against Debian's policy; man-db
# checks the man pages; strace holds a program between two renames in an
# end-to-end test.
packages=(g++ cmake make pkg-config libsqlite3-dev libncurses-dev libgtest-dev
          libbenchmark-dev sqlite3 tmux ncurses-base clang libclang-rt-14-dev
          clang-format dpkg-dev lintian man-db strace)
# libpq for record files on a PostgreSQL server, and the server, of which
# the tests start a throwaway cluster as its user "postgres".
packages+=(libpq-dev postgresql)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
