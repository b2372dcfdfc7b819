# What the bench/run_*.sh scripts share; each sources it after setting
# `root` (the checkout) and `build` (the build directory).

# build_targets NAME TARGET...: builds the TARGETs (programs in
# $build/bin), configuring $build first when it is new. When the build
# fails, the programs already there are measured, said on stderr; without
# them NAME ends.
build_targets() {
  local name=$1 target
  shift
  local args=()
  for target in "$@"; do args+=(--target "$target"); done
  if { [ -f "$build/CMakeCache.txt" ] ||
       cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null; } &&
     cmake --build "$build" -j2 "${args[@]}" >/dev/null; then
    return 0
  fi
  for target in "$@"; do
    [ -x "$build/bin/$target" ] || { echo "$name: build failed" >&2; exit 1; }
  done
  echo "$name: build failed; measuring the programs already in $build/bin" >&2
}

# scratch_directory NAME: sets `work` to PF_BENCH_DIR, made if need be, or
# else to a new directory under /tmp that is removed when the script ends.
scratch_directory() {
  work="${PF_BENCH_DIR:-$(mktemp -d "/tmp/pf-$1.XXXXXX")}"
  mkdir -p "$work"
  [ -n "${PF_BENCH_DIR:-}" ] || trap 'rm -rf "$work"' EXIT
}
