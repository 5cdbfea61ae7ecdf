#!/usr/bin/env bash
# Checks every tracked *.cpp and *.h against the repository's .clang-format.
# Lists the files clang-format would change and fails if there is one; fix a
# listed file with `clang-format -i <file>`.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
if ! command -v clang-format >/dev/null; then
  echo "clang-format not found; scripts/install-deps.sh installs it" >&2
  exit 2
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: the check runs over the tracked files" >&2
  exit 2
fi

total=$(git ls-files '*.cpp' '*.h' | wc -l)
# One line per file that differs; clang-format's own errors count as differing.
unformatted=$(git ls-files -z '*.cpp' '*.h' |
  xargs -0 -r -n 16 -P "$(nproc)" sh -c \
    'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh |
  sort)

if [ -n "$unformatted" ]; then
  echo "$(printf '%s\n' "$unformatted" | wc -l) of $total files are not formatted with $(clang-format --version):"
  printf '%s\n' "$unformatted" | sed 's/^/  /'
  exit 1
fi
echo "All $total files formatted."
