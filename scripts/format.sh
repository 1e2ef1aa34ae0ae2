#!/usr/bin/env bash
# Checks that the C++ sources follow .clang-format (--fix rewrites them instead).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run --Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format "${mode[@]}" "${files[@]}"
