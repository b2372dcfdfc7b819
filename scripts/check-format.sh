#!/usr/bin/env bash
# Names every C++ file of the tree that clang-format would change, and
# fails when there is one. Changes nothing: format only what you touch,
# with `clang-format -i FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=()
while IFS= read -r -d '' file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z -- '*.cc' '*.h')
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "Not formatted (clang-format -i FILE):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
