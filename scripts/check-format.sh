#!/usr/bin/env bash
# Checks every source file against .clang-format and fails listing those that differ.
# Fix them with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "clang-format is missing: run scripts/install-deps.sh" >&2
    exit 1
fi
mapfile -t files < <(find src tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
differ=()
for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || differ+=("$f")
done
if [ ${#differ[@]} -gt 0 ]; then
    echo "These files differ from .clang-format (clang-format -i fixes them):" >&2
    printf '  %s\n' "${differ[@]}" >&2
    exit 1
fi
echo "clang-format: ${#files[@]} files as formatted"
