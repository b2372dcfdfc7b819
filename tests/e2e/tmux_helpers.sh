# Helpers for end-to-end tests that run a program in a real terminal: a
# private tmux server with one 80x25 window running a plain shell.
#
# Source this file, call e2e_start, drive the shell with e2e_type /
# e2e_keys, wait with e2e_wait_for, read the screen with e2e_screen, and
# let the trap call e2e_stop. Exit status 77 means "skipped".

E2E_SKIP=77

# Skips the test (exit 77) unless tmux and the tmux-256color terminal
# description are installed.
e2e_require_tmux() {
  if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed"; exit "$E2E_SKIP"
  fi
  if ! infocmp tmux-256color >/dev/null 2>&1; then
    echo "SKIP: the terminal description tmux-256color is missing"; exit "$E2E_SKIP"
  fi
}

# Starts a private tmux server and an 80x25 window running bash without
# start-up files, with TERM=tmux-256color and a UTF-8 locale.
e2e_start() {
  e2e_require_tmux
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/pf-e2e-XXXXXX")
  E2E_SOCKET="$E2E_DIR/tmux.sock"
  cat >"$E2E_DIR/tmux.conf" <<'CONF'
set -g default-terminal tmux-256color
set -g status off
set -g escape-time 0
CONF
  trap e2e_stop EXIT
  tmux -S "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" new-session -d -s e2e -x 80 -y 25 \
    "env -i HOME=$E2E_DIR PATH=/usr/bin:/bin LANG=C.UTF-8 TERM=tmux-256color PS1='e2e\$ ' HISTFILE= bash --norc --noprofile"
  e2e_wait_for 'e2e\$' 10 || e2e_fail "the shell did not start"
}

e2e_stop() {
  if [ -n "${E2E_SOCKET:-}" ]; then
    tmux -S "$E2E_SOCKET" kill-server >/dev/null 2>&1 || true
  fi
  if [ -n "${E2E_DIR:-}" ]; then rm -rf "$E2E_DIR"; fi
}

e2e_tmux() { tmux -S "$E2E_SOCKET" "$@"; }

# Resizes the window to $1 columns and $2 rows and waits, at most 5 s,
# until the pane's terminal has that size: tmux changes it a moment after
# the command returns, and a program started in between would take the
# old size for its first screen.
e2e_resize() {
  local columns=$1 rows=$2 tty waited=0
  e2e_tmux resize-window -t e2e -x "$columns" -y "$rows"
  tty=$(e2e_pane '#{pane_tty}')
  until [ "$(stty -F "$tty" size 2>/dev/null)" = "$rows $columns" ]; do
    sleep 0.1
    waited=$((waited + 1))
    if [ "$waited" -ge 50 ]; then return 1; fi
  done
}

# Types a command line into the shell and presses Enter.
e2e_type() { e2e_tmux send-keys -t e2e -l "$1"; e2e_tmux send-keys -t e2e Enter; }

# Presses keys by tmux name (Escape, Up, PageDown, ...).
e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }

# The screen as plain text; with -e, with its colour sequences.
e2e_screen() { e2e_tmux capture-pane -t e2e -p "$@"; }

# A tmux format value of the pane (#{alternate_on}, #{cursor_flag}, ...).
e2e_pane() { e2e_tmux display-message -t e2e -p "$1"; }

# Waits until the plain screen matches the extended regular expression $1,
# for at most $2 seconds (default 10). Returns 1 on timeout.
e2e_wait_for() {
  local pattern=$1 limit=${2:-10} waited=0
  while ! e2e_screen | grep -Eq -- "$pattern"; do
    sleep 0.1
    waited=$((waited + 1))
    if [ "$waited" -ge $((limit * 10)) ]; then return 1; fi
  done
}

# Waits until the pane's format value $1 equals $2, for at most $3 seconds.
e2e_wait_pane() {
  local format=$1 want=$2 limit=${3:-10} waited=0
  while [ "$(e2e_pane "$format")" != "$want" ]; do
    sleep 0.1
    waited=$((waited + 1))
    if [ "$waited" -ge $((limit * 10)) ]; then return 1; fi
  done
}

# The process id of the pane shell's child named $1 (read from /proc, so
# that no process tools are needed); empty when there is none.
e2e_child_pid() {
  local shell stat pid
  shell=$(e2e_pane '#{pane_pid}')
  for stat in /proc/[0-9]*/stat; do
    pid=$(awk -v parent="$shell" -v name="($1)" '$4 == parent && $2 == name { print $1 }' \
      "$stat" 2>/dev/null)
    if [ -n "$pid" ]; then echo "$pid"; return; fi
  done
}

e2e_fail() {
  echo "FAIL: $*"
  echo "---- screen ----"
  e2e_screen 2>/dev/null || true
  exit 1
}

# Waits up to $2 seconds (default 30) until an export into directory $1 is
# over: a .PRN file there, no unfinished .PR~ file, and nothing changed for
# half a second.
e2e_wait_export() {
  local dir=$1 limit=$(( ${2:-30} * 10 )) last="" now steady=0
  for _ in $(seq 1 "$limit"); do
    now=$(ls -l --time-style=+%s.%N "$dir" 2>/dev/null)
    if [ "$now" = "$last" ] && ls "$dir"/*.PRN >/dev/null 2>&1 && ! ls "$dir"/*.PR~ >/dev/null 2>&1; then
      steady=$((steady + 1))
      [ "$steady" -ge 5 ] && return 0
    else
      steady=0
    fi
    last=$now
    sleep 0.1
  done
  return 1
}
