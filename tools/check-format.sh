#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the tree is not formatted as .clang-format says.
# clang-format 14 formatted the tree (Debian 12's clang-format); other versions break lines
# differently, so this one is asked for by name. Fix a file with: clang-format-14 -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-14
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked and new files; one deleted but not yet committed is left out.
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | sort -u \
    | while read -r file; do [ -f "$file" ] && echo "$file"; done)
else
  mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi

# Each violation is reported as "FILE:LINE:COL: error: code should be clang-formatted".
report=$(printf '%s\0' "${files[@]}" | xargs -0 -r -P "$(nproc)" -n 16 "$formatter" --dry-run --Werror 2>&1 || true)
mapfile -t unformatted < <(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)

if [ ${#unformatted[@]} -gt 0 ]; then
  echo "Not formatted with $formatter (run: $formatter -i FILE):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
if printf '%s\n' "$report" | grep -q .; then
  printf '%s\n' "$report" >&2
  exit 1
fi
echo "${#files[@]} C++ files formatted as .clang-format says"
