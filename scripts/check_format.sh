#!/usr/bin/env bash
# Checks that every C and C++ source of the tree follows the root
# .clang-format; names the files that do not (fix them with clang-format -i).
#
# Usage: scripts/check_format.sh [source dir]   (exit 1 when any file differs)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

if ! command -v clang-format >/dev/null; then
  echo "formatting: clang-format is missing (scripts/bootstrap.sh installs it)" >&2
  exit 1
fi

mapfile -d '' files < <(find src suite tests bench fuzz -type f \
  \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name '*.cc' \) -print0 2>/dev/null | sort -z)

# One run over all files; each difference is reported as "file:line:col: error".
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: \(error\|warning\):.*/\1/p' | sort -u)

if ((${#unformatted[@]})); then
  echo "formatting: ${#unformatted[@]} file(s) differ from .clang-format:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "formatting: ${#files[@]} files follow .clang-format"
