# Helpers for end-to-end tests on a suite whose records are on a
# PostgreSQL server: a throwaway cluster of the test's own, made as the
# record manager's C++ tests make theirs (recordmanager/postgres/
# test_server.h): initdb in a new directory under /tmp, the server on a
# Unix socket there and a free loopback port, trusting the user pftest,
# and run as the user postgres (nobody without it) when the test runs as
# root, since the server refuses to run as root.
#
# Source this file after tmux_helpers.sh, call pg_start after e2e_start:
# the cluster is stopped and removed when the script exits. pg_start
# skips the test (exit 77) only when the server's programs are missing; a
# cluster that does not start fails it. Sets PG_DIR, PG_PORT.

# The newest /usr/lib/postgresql/VERSION/bin with initdb and pg_ctl.
pg_binaries() {
  local bin found=""
  for bin in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V); do
    [ -x "$bin/initdb" ] && [ -x "$bin/pg_ctl" ] && found=$bin
  done
  echo "$found"
}

# Runs a program of the server as the cluster's user, its output to the log.
pg_as_server_user() {
  if [ -n "$PG_USER" ]; then
    (cd "$PG_DIR" && setpriv --reuid="$PG_USER" --regid="$PG_USER" --clear-groups "$@") \
      >>"$PG_DIR/server.log" 2>&1
  else
    (cd "$PG_DIR" && "$@") >>"$PG_DIR/server.log" 2>&1
  fi
}

pg_free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

pg_start() {
  PG_BIN=$(pg_binaries)
  if [ -z "$PG_BIN" ]; then
    echo "SKIP: the PostgreSQL server's programs are not installed (/usr/lib/postgresql/*/bin)"
    exit 77
  fi
  PG_DIR=$(mktemp -d /tmp/pfpg-e2e-XXXXXX)
  PG_USER=""
  if [ "$(id -u)" = 0 ]; then
    PG_USER=postgres
    id postgres >/dev/null 2>&1 || PG_USER=nobody
    # The log is the server user's: the server appends to it as well.
    touch "$PG_DIR/server.log"
    chown "$PG_USER:" "$PG_DIR" "$PG_DIR/server.log" ||
      e2e_fail "running as root, and no user to run the test cluster as"
  fi
  trap 'pg_cleanup; e2e_stop' EXIT
  pg_as_server_user "$PG_BIN/initdb" -D "$PG_DIR/data" -U pftest --auth=trust --no-sync \
    -E UTF8 --locale=C || e2e_fail "initdb failed: $(tail -5 "$PG_DIR/server.log")"
  local attempt
  for attempt in 1 2 3; do
    PG_PORT=$(pg_free_port)
    pg_restart && return 0
  done
  e2e_fail "the test cluster did not start: $(tail -5 "$PG_DIR/server.log")"
}

# Starts the cluster again on its port.
pg_restart() {
  pg_as_server_user "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" \
    -o "-k $PG_DIR -p $PG_PORT -c listen_addresses=127.0.0.1 -c fsync=off" -w -t 60 start
}

# Stops the cluster: at once, as a crash would, with "immediate".
pg_stop() {
  pg_as_server_user "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m "${1:-fast}" -w stop
}

pg_cleanup() {
  if [ -n "${PG_DIR:-}" ] && [ -d "$PG_DIR" ]; then
    [ -f "$PG_DIR/data/postmaster.pid" ] && pg_stop immediate
    rm -rf "$PG_DIR"
  fi
}

# The text of a pointer file that names table $1 on the cluster.
pg_pointer() {
  printf 'PFSUITE-POSTGRES 1\nhost=%s\nport=%s\nuser=pftest\ndbname=postgres\ntable=%s\n' \
    "$PG_DIR" "$PG_PORT" "$1"
}

# Runs the SQL $1 on the cluster; its rows on standard output, unaligned.
pg_sql() {
  "$PG_BIN/psql" -X -q -A -t -h "$PG_DIR" -p "$PG_PORT" -U pftest -d postgres \
    -v ON_ERROR_STOP=1 -c "$1"
}
